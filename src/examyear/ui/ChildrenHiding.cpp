/*
 * Switches the view's children by index.
 */
#include "examyear/ui/ChildrenHiding.h"

#include "engine/scene/View.h"

void ChildrenHiding::SetChild(int index) {
  idChild = index;
  engine::View* view = GetView();
  if (!view) return;
  const int count = static_cast<int>(view->ChildCount());
  // With no children, count - 1 is -1, so an index of 0 or more is stored as -1.
  if (idChild > count - 1) idChild = count - 1;
  if (idChild >= 0) {
    for (int i = 0; i < count; ++i) view->Child(i)->SetActive(i == idChild);
  } else if (idChild == -1) {
    for (int i = 0; i < count; ++i) view->Child(i)->SetActive(false);
  }
}
