#pragma once
// Manager<T>: the base of every service component. s() returns the live
// instance, or attaches a new T to the root's view (GameManager::s()) and
// returns that: the first use of a service creates it, and every service
// shares the root's lifetime. An instance whose destruction is pending counts
// as gone.
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/core/GameManager.h"

template <class T>
class Manager : public engine::Component {
 public:
  static T* s() {
    if (T* t = m_instance.Get(); t && !t->IsDestroyPending()) return t;
    GameManager* root = GameManager::s();
    if (!root || !root->GetView()) throw std::logic_error("[Manager.s] there is no root (GameManager) to attach a service to");
    T* t = root->GetView()->template AddComponent<T>();
    m_instance = t;
    return t;
  }
  // Does nothing unless the service overrides it.
  virtual void Init() {}

 protected:
  static inline engine::Handle<T> m_instance;
};
