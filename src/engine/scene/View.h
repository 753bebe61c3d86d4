#pragma once
// View: a node of the scene graph. It has a name, an active flag, a parent,
// owned children and owned components, and a rect transform (see
// RectTransform.h). Ownership is a tree: the parent owns its children
// (std::unique_ptr), the view owns its components; everything else holds
// Handle<View> / Handle<Component>.
//
// - Tree changes (AddChild, SetParent, sibling order) apply at once; the
//   frame loop walks a snapshot, so changing the tree from a hook is safe.
// - Destroy() is deferred: the view stays usable until the end of the frame,
//   when Scene::FlushDestroyed() runs the hooks and frees the subtree.
// - Activation follows the usual rule: a view is active in the hierarchy when
//   it and all its ancestors are active; hooks fire on every change.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class View : public Object {
 public:
  explicit View(std::string name = "View");
  ~View() override;

  // [SECTION] Name and tree
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  View* Parent() const { return m_parent; }
  const std::vector<std::unique_ptr<View>>& Children() const { return m_children; }
  size_t ChildCount() const { return m_children.size(); }
  View* Child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
  // Takes ownership and appends as the last child. Returns the child.
  View* AddChild(std::unique_ptr<View> child);
  // Creates an empty child view (appended last).
  View* CreateChild(std::string name);
  // Moves this view under newParent (last sibling); nullptr is not allowed
  // for a view that has a parent (use Destroy to remove). When
  // keepWorldPosition is set the pivot keeps its world position.
  void SetParent(View* newParent, bool keepWorldPosition = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a path of child names separated by '/'
  // ("Panel/Button"); inactive views are found too. nullptr when missing.
  View* Find(std::string_view path) const;
  // The path of names from the top view down to this one, '/' separated.
  std::string Path() const;
  bool IsDescendantOf(const View* ancestor) const;
  View* Root();

  // Counts the changes that can alter what the frame walks visit: the tree,
  // sibling order, active flags, components added, enabled or disabled, and
  // destruction. The scene keeps its walk lists while it stays the same.
  static uint64_t StructureVersion() { return s_structureVersion; }
  static void StructureChanged() { ++s_structureVersion; }

  // [SECTION] Active flag
  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // [SECTION] Rect transform
  RectTransform& Rect() { return m_rect; }
  const RectTransform& Rect() const { return m_rect; }
  // The parent's local rectangle (an empty rectangle at the origin for the top view).
  engine::Rect ParentRect() const;
  // The own rectangle in local space (around the pivot).
  engine::Rect LocalRect() const { return m_rect.LocalRect(ParentRect().Size()); }
  Vec2 Size() const { return m_rect.SizeIn(ParentRect().Size()); }
  // Sets sizeDelta so that the rectangle has this size (anchors kept).
  void SetSize(Vec2 size);
  Mat4 LocalMatrix() const { return m_rect.LocalMatrix(ParentRect()); }
  Mat4 LocalToWorld() const;
  // Corners of the own rectangle in world (design) space: bottom-left,
  // top-left, top-right, bottom-right.
  void WorldCorners(Vec3 out[4]) const;
  // World position of the pivot; the setter changes anchoredPosition.
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);

  // [SECTION] Components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  // Depth-first, this view first. Inactive views are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    return FindInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    if (includeInactive || ActiveInHierarchy()) CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const View* v = this; v; v = v->m_parent)
      if (T* t = v->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // [SECTION] Destruction
  // Queues the view and its subtree for destruction at the end of the frame.
  static void Destroy(View* view);
  bool IsDestroyPending() const { return m_destroyPending; }

 private:
  friend class Scene;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> c);
  // Calls the activation hooks of this subtree after a change of
  // ActiveInHierarchy from wasActive to its present value.
  void PropagateActivation(bool nowActive);
  std::unique_ptr<View> DetachFromParent();
  // The parent's local rectangle and, when world is given, the parent's
  // local-to-world matrix, composed from the top view down in one pass
  // (the same arithmetic as going up parent by parent). False (nothing set)
  // for a chain deeper than the pass keeps, or for a top view.
  bool ResolveParent(engine::Rect& parentRect, Mat4* world) const;
  // Clears the frame walks' quiet marks of this view and its ancestors: the
  // subtree may hold a component the walks must call again.
  void WakeWalks();

  template <class T>
  T* FindInChildren(bool includeInactive) const {
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : m_children)
      if (includeInactive || ch->m_activeSelf)
        if (T* t = ch->template FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : m_components)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : m_children)
      if (includeInactive || ch->m_activeSelf) ch->template CollectInChildren<T>(out, includeInactive);
  }

  std::string m_name;
  View* m_parent = nullptr;
  std::vector<std::unique_ptr<View>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  RectTransform m_rect;
  bool m_activeSelf = true;
  bool m_destroyPending = false;
  // Set by the frame walks: no component of the active subtree will ever
  // need the Update (LateUpdate) hook, so the walk skips the subtree.
  bool m_quietUpdate = false;
  bool m_quietLate = false;
  static inline uint64_t s_structureVersion = 0;
};

}  // namespace engine
