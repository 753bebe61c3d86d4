#pragma once
// Singleton<T>: a lazily created plain object (not a component), made with
// T's default constructor on first use and alive until the process ends.
template <class T>
class Singleton {
 public:
  static T& s() {
    if (!m_instance) m_instance = new T();
    return *m_instance;
  }

 protected:
  Singleton() = default;
  static inline T* m_instance = nullptr;  // intentionally never freed: lives for the process
};
