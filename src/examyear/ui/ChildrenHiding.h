#pragma once
// ChildrenHiding: a container that shows exactly one of its children.
// SetChild(index): an index past the last child means the last child (and is
// stored so); 0 or more shows that child and hides the others; -1 hides
// every child; any other negative index changes nothing (but is stored).
#include "engine/scene/Component.h"

class ChildrenHiding : public engine::Component {
 public:
  int idChild = 0;

  void SetChild(int index);
};
