#pragma once
// Scene: the top of a view tree and the per-frame walk over it.
//
// Per frame the app calls, in this order: Update() (Start then Update of
// every enabled component on an active view, in tree order), LateUpdate(),
// then FlushDestroyed(). The walks go over a snapshot taken at their start:
// components added during a walk run from the next frame; components removed,
// disabled or deactivated during it are skipped.
#include <memory>
#include <vector>

#include "engine/scene/View.h"

namespace engine {

class Scene {
 public:
  // The root view covers the design canvas: pivot and anchors at (0, 0),
  // size = canvasSize, so world space is [0, w] x [0, h], y up.
  explicit Scene(Vec2 canvasSize = {1080, 1920});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  View* Root() const { return m_root.get(); }
  Vec2 CanvasSize() const { return m_root->Rect().sizeDelta; }
  void SetCanvasSize(Vec2 size) { m_root->Rect().sizeDelta = size; }

  void Update();
  void LateUpdate();
  // Destroys every view and component queued with Destroy, running their
  // hooks; repeats until nothing is queued (hooks may queue more).
  static void FlushDestroyed();
  // Destroys a view at once with its hooks (tear-down and tests); a top
  // view owned by a Scene must not be passed.
  static void DestroyImmediate(View* view);

  // Used by View::Destroy and Component::Destroy.
  static void QueueDestroy(View* view);
  static void QueueDestroy(Component* component);

 private:
  // The enabled components on active views that the Update (late: the
  // LateUpdate) walk calls, in tree order. Marks and skips quiet subtrees
  // (see View::WakeWalks); returns whether v's subtree is quiet.
  static bool Collect(View* v, std::vector<Handle<Component>>& out, bool late);
  // A walk's list, kept between frames while View::StructureVersion() stays
  // what it was when the list was collected.
  struct Walk {
    std::vector<Handle<Component>> list;
    uint64_t version = 0;
    bool valid = false;
  };
  // Collects the list again when the structure has changed since.
  void Refresh(Walk& walk, bool late);
  std::unique_ptr<View> m_root;
  Walk m_update, m_late;
};

}  // namespace engine
