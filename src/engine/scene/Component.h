#pragma once
// Component: behaviour attached to a view; the view owns it.
//
// Hooks, in the order the scene calls them:
// - Awake()      once, when the component first lives on a view that is active
//                in the hierarchy (at AddComponent, or at the first activation);
// - OnEnable()   each time it becomes enabled on an active view;
// - Start()      once, right before its first Update (in the frame loop);
// - Update(), LateUpdate()  once per frame while enabled on an active view;
// - OnDisable()  each time it stops being enabled or its view goes inactive;
// - OnDestroy()  once, when it (or its view) is destroyed, if Awake ran.
// Destroy() is deferred to the end of the frame; handles read null after it.
// The default Update and LateUpdate mark the component when first called, and
// the frame walks leave it out of that hook from then on (most components
// have neither), so an override must not call Component::Update itself.
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class View;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  View* GetView() const { return m_view; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its view is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // Queues the component for destruction at the end of the frame.
  static void Destroy(Component* component);
  bool IsDestroyPending() const { return m_destroyPending; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { m_noUpdate = true; }
  virtual void LateUpdate() { m_noLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class View;
  friend class Scene;
  void Activate();    // view became active in the hierarchy
  void Deactivate();  // view went inactive
  void RunDestroyHooks();

  View* m_view = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_enableCalled = false;  // OnEnable ran and OnDisable has not since
  bool m_started = false;
  bool m_destroyPending = false;
  bool m_noUpdate = false;      // the class keeps the default Update
  bool m_noLateUpdate = false;  // ... and LateUpdate
};

}  // namespace engine
