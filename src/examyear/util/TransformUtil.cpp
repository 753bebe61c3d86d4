/*
 * Walks a view's direct children to destroy or hide them, and finds a component's rectangle.
 */
#include "examyear/util/TransformUtil.h"

#include "engine/scene/View.h"

void TransformUtil::DestroyChildren(engine::View* container) {
  if (!container) return;
  for (size_t i = container->ChildCount(); i-- > 0;) engine::View::Destroy(container->Child(i));
}

void TransformUtil::HideChildren(engine::View* container, int from) {
  if (!container) return;
  // A negative from counts as 0; cast directly it would become a huge index and hide nothing.
  size_t start = from < 0 ? 0 : static_cast<size_t>(from);
  for (size_t i = start; i < container->ChildCount(); ++i) container->Child(i)->SetActive(false);
}

engine::RectTransform* TransformExtension::GetRectTransform(engine::Component* component) {
  if (!component || !component->GetView()) return nullptr;
  return &component->GetView()->Rect();
}
