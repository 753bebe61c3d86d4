#pragma once
// View-tree routines for containers filled from templates: clearing them and
// hiding the unused tail of a reused list.
namespace engine {
class View;
class Component;
struct RectTransform;
}  // namespace engine

class TransformUtil {
 public:
  // Queues every child of container for destruction (deferred to the end of
  // the frame, as all destruction is), from the last child to the first.
  // A null container does nothing.
  static void DestroyChildren(engine::View* container);
  // Deactivates every child whose index is from or more; the earlier children
  // are left as they are. A null container does nothing.
  static void HideChildren(engine::View* container, int from);
};

class TransformExtension {
 public:
  // The layout rectangle of the component's view; null for a null component
  // or one not attached to a view.
  static engine::RectTransform* GetRectTransform(engine::Component* component);
};
