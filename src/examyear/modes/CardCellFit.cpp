#include "examyear/modes/CardCellFit.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/View.h"
#include "engine/time/Time.h"

using engine::Vec2;
using engine::Vec3;
using engine::View;

void CardCellFit::Fit() {
  View* v = GetView();
  if (!v) return;
  Vec2 size = v->Size();
  Apply(size);
}

void CardCellFit::LateUpdate() {
  // The cells of a table are siblings: their parent's size is worked out
  // once a frame for all of them (nothing in the late walk resizes a table),
  // and again after any change to the tree.
  static const View* s_parent = nullptr;
  static uint64_t s_frame = 0, s_structure = 0;
  static Vec2 s_parentSize;
  View* v = GetView();
  if (!v) return;
  if (v->Parent() != s_parent || engine::Time::FrameCount() != s_frame || View::StructureVersion() != s_structure) {
    s_parent = v->Parent();
    s_frame = engine::Time::FrameCount();
    s_structure = View::StructureVersion();
    s_parentSize = v->ParentRect().Size();
  }
  Apply(v->Rect().SizeIn(s_parentSize));
}

void CardCellFit::Apply(Vec2 size) {
  View* v = GetView();
  if (size.x <= 0 || size.y <= 0) return;
  float s = std::min({size.x / nativeSize.x, size.y / nativeSize.y, maxScale});
  for (auto& child : v->Children()) child->Rect().localScale = Vec3{s, s, 1};
}
