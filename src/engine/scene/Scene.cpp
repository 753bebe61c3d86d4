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

void Scene::Collect(View* v, std::vector<Handle<Component>>& out) {
  if (!v->ActiveSelf() || v->IsDestroyPending()) return;
  for (auto& c : v->Components())
    if (c->Enabled() && !c->IsDestroyPending()) out.emplace_back(c.get());
  for (auto& ch : v->Children()) Collect(ch.get(), out);
}

void Scene::Update() {
  m_walk.clear();
  Collect(m_root.get(), m_walk);
  for (auto& h : m_walk) {
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!c->m_started) {
      c->m_started = true;
      c->Start();
      if (!h || !c->IsActiveAndEnabled()) continue;
    }
    c->Update();
  }
}

void Scene::LateUpdate() {
  m_walk.clear();
  Collect(m_root.get(), m_walk);
  for (auto& h : m_walk) {
    Component* c = h.Get();
    if (c && c->m_started && c->IsActiveAndEnabled()) c->LateUpdate();
  }
  m_walk.clear();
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
