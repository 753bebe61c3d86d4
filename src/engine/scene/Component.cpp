/*
 * Turns enabling, activation and destruction into hook calls. Flags record which hooks have run,
 * so OnDisable follows only an OnEnable, whichever path the change takes. Destroy just marks and
 * queues.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace engine {

bool Component::IsActiveAndEnabled() const {
  return m_enabled && !m_destroyPending && m_view && m_view->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Enabling must clear quiet marks that could hide this component from the walks; disabling only
  // needs the lists collected again.
  if (enabled && m_view)
    m_view->WakeWalks();
  else
    View::StructureChanged();
  if (!m_view || !m_view->ActiveInHierarchy()) return;
  if (enabled) {
    Activate();
  } else if (m_enableCalled) {
    m_enableCalled = false;
    OnDisable();
  }
}

void Component::Destroy(Component* component) {
  if (!component || component->m_destroyPending) return;
  component->m_destroyPending = true;
  View::StructureChanged();
  Scene::QueueDestroy(component);
}

void Component::Activate() {
  if (m_destroyPending) return;
  if (!m_awoken) {
    m_awoken = true;
    Awake();
  }
  // Tested after Awake, which may itself have disabled the component or deactivated the view.
  if (m_enabled && !m_enableCalled && m_view && m_view->ActiveInHierarchy()) {
    m_enableCalled = true;
    OnEnable();
  }
}

void Component::Deactivate() {
  if (m_enableCalled) {
    m_enableCalled = false;
    OnDisable();
  }
}

void Component::RunDestroyHooks() {
  Deactivate();
  if (m_awoken) OnDestroy();
}

}  // namespace engine
