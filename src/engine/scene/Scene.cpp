#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Handle<View>>& ViewQueue() {
  static std::vector<Handle<View>> q;
  return q;
}
std::vector<Handle<Component>>& ComponentQueue() {
  static std::vector<Handle<Component>> q;
  return q;
}

}  // namespace

Scene::Scene(Vec2 canvasSize) : m_root(std::make_unique<View>("Scene")) {
  RectTransform& r = m_root->Rect();
  r.anchorMin = r.anchorMax = r.pivot = {0, 0};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = canvasSize;
}

Scene::~Scene() {
  FlushDestroyed();
  // Destroy the tree with its hooks, children first.
  while (!m_root->Children().empty()) DestroyImmediate(m_root->Children().back().get());
  std::vector<Handle<Component>> comps(m_root->Components().begin(), m_root->Components().end());
  for (auto& h : comps)
    if (h) h->RunDestroyHooks();
  m_root.reset();
}

bool Scene::Collect(View* v, std::vector<Handle<Component>>& out, bool late) {
  // Skipped views count as quiet: activating one wakes its ancestors.
  if (!v->ActiveSelf() || v->IsDestroyPending()) return true;
  bool& mark = late ? v->m_quietLate : v->m_quietUpdate;
  if (mark) return true;
  bool quiet = true;
  for (auto& c : v->Components()) {
    // For good: the class keeps the default hook (and, for Update, Start has run).
    if (late ? c->m_noLateUpdate : (c->m_noUpdate && c->m_started)) continue;
    quiet = false;
    // Not yet started ones stay listed for LateUpdate: Start comes in the Update walk.
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    out.emplace_back(c.get());
  }
  for (auto& ch : v->Children()) quiet = Collect(ch.get(), out, late) && quiet;
  mark = quiet;
  return quiet;
}

void Scene::Refresh(Walk& walk, bool late) {
  if (walk.valid && walk.version == View::StructureVersion()) return;
  walk.list.clear();
  Collect(m_root.get(), walk.list, late);
  walk.version = View::StructureVersion();
  walk.valid = true;
}

void Scene::Update() {
  Refresh(m_update, false);
  // While nothing has changed since the list was collected, every entry is
  // enabled on an active view; after a change each one is checked again.
  const uint64_t version = m_update.version;
  bool quieted = false;
  for (auto& h : m_update.list) {
    Component* c = h.Get();
    if (!c || (View::StructureVersion() != version && !c->IsActiveAndEnabled())) continue;
    if (!c->m_started) {
      c->m_started = true;
      c->Start();
      if (!h || !c->IsActiveAndEnabled()) continue;
    }
    if (c->m_noUpdate) continue;
    c->Update();
    quieted |= c->m_noUpdate;
  }
  // A component found to keep the default Update leaves the list.
  if (quieted) m_update.valid = false;
}

void Scene::LateUpdate() {
  Refresh(m_late, true);
  const uint64_t version = m_late.version;
  bool quieted = false;
  for (auto& h : m_late.list) {
    Component* c = h.Get();
    if (!c || !c->m_started || c->m_noLateUpdate) continue;
    if (View::StructureVersion() != version && !c->IsActiveAndEnabled()) continue;
    c->LateUpdate();
    quieted |= c->m_noLateUpdate;
  }
  if (quieted) m_late.valid = false;
}

void Scene::QueueDestroy(View* view) { ViewQueue().emplace_back(view); }
void Scene::QueueDestroy(Component* component) { ComponentQueue().emplace_back(component); }

void Scene::DestroyImmediate(View* view) {
  if (!view) return;
  // 1. Hooks, depth-first, children before their parent's components.
  struct Walker {
    static void Hooks(View* v) {
      std::vector<Handle<View>> kids;
      for (auto& ch : v->Children()) kids.emplace_back(ch.get());
      for (auto& k : kids)
        if (k) Hooks(k.Get());
      std::vector<Handle<Component>> comps(v->Components().begin(), v->Components().end());
      for (auto& h : comps)
        if (Component* c = h.Get()) c->RunDestroyHooks();
    }
    static void Detach(View* v) {
      for (auto& c : v->Components()) c->DetachHandles();
      for (auto& ch : v->Children()) Detach(ch.get());
      v->DetachHandles();
    }
  };
  view->m_destroyPending = true;
  Walker::Hooks(view);
  Walker::Detach(view);
  std::unique_ptr<View> owned = view->DetachFromParent();
  // A view without a parent is owned by whoever created it (a Scene root or
  // a caller's unique_ptr); only handles are detached then.
  owned.reset();
}

void Scene::FlushDestroyed() {
  for (int guard = 0; guard < 64; ++guard) {
    auto views = std::move(ViewQueue());
    ViewQueue().clear();
    auto comps = std::move(ComponentQueue());
    ComponentQueue().clear();
    if (views.empty() && comps.empty()) return;
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      View* owner = c->GetView();
      c->RunDestroyHooks();
      c->DetachHandles();
      if (owner) {
        auto& list = owner->m_components;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
      }
    }
    for (auto& h : views)
      if (View* v = h.Get()) DestroyImmediate(v);
  }
}

}  // namespace engine
