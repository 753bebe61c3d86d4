#pragma once
// The rect transform: plain data plus the one function that places a view in
// its parent's rectangle. Semantics follow the common UI toolkits:
// - anchorMin/anchorMax are fractions of the parent's rectangle;
// - size = (anchorMax - anchorMin) * parentSize + sizeDelta;
// - the pivot (fraction of the own rectangle) sits at
//   lerp(anchorMinPoint, anchorMaxPoint, pivot) + anchoredPosition;
// - the local rectangle is expressed around the pivot: [-pivot*size, (1-pivot)*size];
// - localScale and localEulerAngles (degrees, z then x then y) apply about the pivot.
#include "engine/math/Math.h"

namespace engine {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  float positionZ = 0;
  Vec3 localScale{1, 1, 1};
  Vec3 localEulerAngles{0, 0, 0};

  // Size of the own rectangle inside a parent rectangle of the given size.
  Vec2 SizeIn(Vec2 parentSize) const {
    return Vec2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
  }
  // The own rectangle in local space (around the pivot).
  Rect LocalRect(Vec2 parentSize) const {
    Vec2 s = SizeIn(parentSize);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  // Position of the pivot in the parent's local space, given the parent's local rectangle.
  Vec2 PivotIn(const Rect& parentRect) const {
    Vec2 amin = parentRect.Min() + Vec2::Scale(anchorMin, parentRect.Size());
    Vec2 amax = parentRect.Min() + Vec2::Scale(anchorMax, parentRect.Size());
    Vec2 ref = amin + Vec2::Scale(amax - amin, pivot);
    return ref + anchoredPosition;
  }
  // Local-to-parent matrix given the parent's local rectangle.
  Mat4 LocalMatrix(const Rect& parentRect) const {
    Vec2 p = PivotIn(parentRect);
    return Mat4::Translate({p.x, p.y, positionZ}) * Mat4::Euler(localEulerAngles) * Mat4::Scale(localScale);
  }

  // Stretch over the whole parent (anchors 0..1, no size delta).
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
  // Anchor and pivot at the same fraction of the parent, with a fixed size.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0}) {
    anchorMin = anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
  }
};

}  // namespace engine
