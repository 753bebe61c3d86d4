/*
 * Keeps the view tree, its activation state and its placement consistent. Tree and flag changes
 * bump a shared structure version, which tells the scene to collect its walk lists again; those
 * that may bring in components to call also clear quiet marks up to the top view. Activation is
 * compared before and after a change, and hooks run only if it differs. Rectangles and matrices
 * are not stored but worked out from the ancestors on each request.
 */
#include "engine/scene/View.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

View::View(std::string name) : m_name(std::move(name)) {}
View::~View() = default;

View* View::AddChild(std::unique_ptr<View> child) {
  assert(child && !child->m_parent);
  View* raw = child.get();
  // A view without a parent counts as active if its own flag is set, so its components may already
  // be enabled. Added under an inactive parent, it goes from active to inactive and they get
  // OnDisable.
  bool wasActive = raw->ActiveInHierarchy();
  raw->m_parent = this;
  m_children.push_back(std::move(child));
  raw->WakeWalks();
  bool nowActive = raw->ActiveInHierarchy();
  if (wasActive != nowActive) raw->PropagateActivation(nowActive);
  return raw;
}

View* View::CreateChild(std::string name) { return AddChild(std::make_unique<View>(std::move(name))); }

std::unique_ptr<View> View::DetachFromParent() {
  if (!m_parent) return nullptr;
  auto& siblings = m_parent->m_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<View> self = std::move(*it);
  siblings.erase(it);
  // The old ancestors keep their quiet marks, since losing a subtree cannot give them a component
  // to call.
  m_parent = nullptr;
  StructureChanged();
  return self;
}

void View::SetParent(View* newParent, bool keepWorldPosition) {
  // Passing the present parent still moves the view to the end; only a view that is already last
  // has nothing to do.
  if (!newParent || (newParent == m_parent && SiblingIndex() == int(m_parent->m_children.size()) - 1)) return;
  if (newParent == this || newParent->IsDescendantOf(this)) {
    Log::Error("[View.SetParent] a view cannot become its own descendant: " + m_name);
    return;
  }
  if (!m_parent) {
    Log::Error("[View.SetParent] a top view is owned by its scene: " + m_name);
    return;
  }
  // Position and activity both depend on the ancestors, so they are read before the view is
  // detached.
  Vec3 world = WorldPosition();
  bool wasActive = ActiveInHierarchy();
  std::unique_ptr<View> self = DetachFromParent();
  m_parent = newParent;
  newParent->m_children.push_back(std::move(self));
  WakeWalks();
  // Placed before the activation hooks run, so they see the final position.
  if (keepWorldPosition) SetWorldPosition(world);
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

int View::SiblingIndex() const {
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return int(i);
  return 0;
}

void View::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& s = m_parent->m_children;
  int from = SiblingIndex();
  index = std::clamp(index, 0, int(s.size()) - 1);
  if (from == index) return;
  StructureChanged();
  std::unique_ptr<View> self = std::move(s[from]);
  // The index refers to the finished order, hence removal before insertion: in A, B, C, moving A
  // to 2 leaves B, C, then gives B, C, A.
  s.erase(s.begin() + from);
  s.insert(s.begin() + index, std::move(self));
}

void View::SetAsLastSibling() {
  if (m_parent) SetSiblingIndex(int(m_parent->m_children.size()) - 1);
}
void View::SetAsFirstSibling() { SetSiblingIndex(0); }

View* View::Find(std::string_view path) const {
  const View* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/Panel//Button" equals "Panel/Button", and an empty path
    // returns this view. Among children of the same name the first one is taken, with no return to
    // try the others.
    if (part.empty()) continue;
    const View* next = nullptr;
    for (auto& ch : cur->m_children)
      if (ch->m_name == part) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return const_cast<View*>(cur);
}

std::string View::Path() const {
  if (!m_parent) return m_name;
  std::string p = m_parent->Path();
  return p + "/" + m_name;
}

bool View::IsDescendantOf(const View* ancestor) const {
  for (const View* v = m_parent; v; v = v->m_parent)
    if (v == ancestor) return true;
  return false;
}

View* View::Root() {
  View* v = this;
  while (v->m_parent) v = v->m_parent;
  return v;
}

bool View::ActiveInHierarchy() const {
  for (const View* v = this; v; v = v->m_parent)
    if (!v->m_activeSelf) return false;
  return true;
}

void View::SetActive(bool active) {
  if (m_activeSelf == active) return;
  bool wasActive = ActiveInHierarchy();
  m_activeSelf = active;
  if (active)
    WakeWalks();
  else
    StructureChanged();
  // Under an inactive ancestor both readings are false, so the flag changes without any hook.
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

void View::PropagateActivation(bool nowActive) {
  // Components first, then children; only the part of the subtree whose own
  // flags are set changes state. Work over handles: a hook may destroy or
  // move things.
  std::vector<Handle<Component>> comps(m_components.begin(), m_components.end());
  for (auto& h : comps) {
    Component* c = h.Get();
    // An earlier hook may have destroyed this component, in which case its handle reads null.
    if (!c || c->m_view != this) continue;
    if (nowActive) {
      // Asked again for each component, as a hook before it may have switched the view off.
      if (ActiveInHierarchy()) c->Activate();
    } else {
      c->Deactivate();
    }
  }
  std::vector<Handle<View>> kids;
  kids.reserve(m_children.size());
  for (auto& ch : m_children) kids.emplace_back(ch.get());
  for (auto& h : kids) {
    View* ch = h.Get();
    // A child whose own flag is off was inactive before and stays so, and its subtree with it.
    if (ch && ch->m_parent == this && ch->m_activeSelf) ch->PropagateActivation(nowActive);
  }
}

void View::WakeWalks() {
  StructureChanged();
  // A mark on any ancestor would stop the walk before it got here, so clearing goes all the way
  // up. Marks below stay, as they describe their own subtrees.
  for (View* v = this; v; v = v->m_parent) v->m_quietUpdate = v->m_quietLate = false;
}

void View::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->m_view = this;
  m_components.push_back(std::move(c));
  WakeWalks();
  // On an active view Awake and OnEnable run before AddComponent returns; otherwise they wait for
  // PropagateActivation.
  if (ActiveInHierarchy()) raw->Activate();
}

bool View::ResolveParent(engine::Rect& parentRect, Mat4* world) const {
  constexpr int kMaxDepth = 64;
  const View* chain[kMaxDepth];
  int n = 0;
  for (const View* v = m_parent; v; v = v->m_parent) {
    // The chain holds 64 ancestors; with a 65th the callers fall back to recursion through the
    // parent, which gets one shorter each step until it fits.
    if (n == kMaxDepth) return false;
    chain[n++] = v;
  }
  if (n == 0) return false;
  engine::Rect r;  // the top view's parent: an empty rectangle at the origin
  Mat4 m;
  for (int i = n - 1; i >= 0; --i) {
    const RectTransform& t = chain[i]->m_rect;
    // The matrix needs the rectangle of the view above, so it is built before r is replaced by
    // this view's own.
    if (world) m = i == n - 1 ? t.LocalMatrix(r) : m * t.LocalMatrix(r);
    r = t.LocalRect(r.Size());
  }
  parentRect = r;
  if (world) *world = m;
  return true;
}

engine::Rect View::ParentRect() const {
  if (!m_parent) return {};
  engine::Rect r;
  if (ResolveParent(r, nullptr)) return r;
  return m_parent->LocalRect();
}

void View::SetSize(Vec2 size) {
  Vec2 parentSize = ParentRect().Size();
  // Inverse of SizeIn: with anchors 0 to 1 in a parent 1080 wide, a width of 1000 stores -80.
  m_rect.sizeDelta = size - Vec2::Scale(m_rect.anchorMax - m_rect.anchorMin, parentSize);
}

Mat4 View::LocalToWorld() const {
  engine::Rect parentRect;
  Mat4 parentWorld;
  if (!m_parent) return m_rect.LocalMatrix(parentRect);
  if (ResolveParent(parentRect, &parentWorld)) return parentWorld * m_rect.LocalMatrix(parentRect);
  return m_parent->LocalToWorld() * LocalMatrix();
}

void View::WorldCorners(Vec3 out[4]) const {
  engine::Rect parentRect, r;
  Mat4 m;
  if (m_parent && ResolveParent(parentRect, &m)) {
    r = m_rect.LocalRect(parentRect.Size());
    m = m * m_rect.LocalMatrix(parentRect);
  } else {
    r = LocalRect();
    m = LocalToWorld();
  }
  out[0] = m.TransformPoint({r.x, r.y, 0});
  out[1] = m.TransformPoint({r.x, r.y + r.height, 0});
  out[2] = m.TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = m.TransformPoint({r.x + r.width, r.y, 0});
}

Vec3 View::WorldPosition() const { return LocalToWorld().TransformPoint({0, 0, 0}); }

void View::SetWorldPosition(Vec3 position) {
  Vec3 local = m_parent ? m_parent->LocalToWorld().InverseAffine().TransformPoint(position) : position;
  // The pivot's parent-space position is PivotIn(parentRect); shift anchoredPosition by the difference.
  Vec2 cur = m_rect.PivotIn(ParentRect());
  // Moving by the difference keeps anchors and pivot: if the pivot is at x 540 and should be at
  // 600, anchoredPosition.x grows by 60.
  m_rect.anchoredPosition += local.XY() - cur;
  m_rect.positionZ = local.z;
}

void View::Destroy(View* view) {
  if (!view || view->m_destroyPending) return;
  // Set at once, so a second Destroy in the same frame does not queue the view again.
  view->m_destroyPending = true;
  StructureChanged();
  Scene::QueueDestroy(view);
}

}  // namespace engine
