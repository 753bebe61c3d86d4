#pragma once
// Object: the base of views and components. It carries the liveness record
// that weak handles read, so a Handle<T> reads as null once its object is
// destroyed, whoever destroyed it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the process, never reused.
  uint64_t InstanceId() const { return m_id; }
  // Objects (views and components) alive now: memory checks count them.
  static size_t LiveCount();

  struct Life {
    Object* object;
  };
  const std::shared_ptr<Life>& LifeRecord() const { return m_life; }
  // Handles read as null from now on. Called first thing when the scene
  // destroys an object, so no handle sees a half-destroyed one.
  void DetachHandles() { m_life->object = nullptr; }
  bool HandlesDetached() const { return m_life->object == nullptr; }

 private:
  uint64_t m_id;
  std::shared_ptr<Life> m_life;
};

// A non-owning reference that reads as null once the object is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object) m_life = static_cast<const Object*>(object)->LifeRecord();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const std::unique_ptr<U>& owner) : Handle(static_cast<T*>(owner.get())) {}

  T* Get() const {
    if (!m_life || !m_life->object) return nullptr;
    return static_cast<T*>(m_life->object);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { m_life.reset(); }

 private:
  std::shared_ptr<Object::Life> m_life;
};

}  // namespace engine
