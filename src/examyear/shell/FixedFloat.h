#pragma once
// FixedFloat: a floating bar that pops in (content scale 0 -> 1 in 0.1 s)
// with a wobble (a rotation punch of 5 degrees about z over 0.5 s), and pops
// out (scale 1 -> 0 in 0.1 s, InBack), hiding itself when it is gone.
#include "examyear/shell/FixedBase.h"

class FixedFloat : public FixedBase {
 public:
  static constexpr float POP_TIME = 0.1f;
  static constexpr float PUNCH_TIME = 0.5f;
  static constexpr float PUNCH_DEGREES = 5;
  static constexpr int PUNCH_VIBRATO = 10;
  static constexpr float PUNCH_ELASTICITY = 1;

  void Open() override;
  void Close() override;
  // Places the content (anchored position); returns the bar.
  FixedFloat* SetPosition(engine::Vec2 pos);
};
