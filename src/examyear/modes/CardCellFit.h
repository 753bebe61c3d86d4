#pragma once
// CardCellFit: scales its view's children so that a content of `nativeSize`
// fits the view's own rectangle (keeping the aspect), every frame: the card
// grid of a mode view follows whatever size the game screen gives the mode
// panel.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class CardCellFit : public engine::Component {
 public:
  engine::Vec2 nativeSize{310, 430};
  float maxScale = 1.0f;
  void Fit();

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override;

 private:
  // Scales the children to a cell of this size.
  void Apply(engine::Vec2 size);
};
