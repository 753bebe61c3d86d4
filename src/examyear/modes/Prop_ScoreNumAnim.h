#pragma once
// Prop_ScoreNumAnim: one flip of a score digit, a flap card laid over the
// digit label it changes (a child of that label's view, covering it).
//
//   Prop_ScoreNumAnim
//     Upper      ref_upper: the plate behind the flap; shows the old digit
//                (ref_oldUpperText) until the flap has turned half-way, then
//                the new one (ref_upperText)
//     Lower      ref_lower: the flap with the new digit (ref_lowerText); it
//                starts turned 180 degrees about the horizontal axis (facing
//                away, not drawn) and turns back to rest over 0.2 s
//
// When the turn completes the target label shows the new digit and the flip
// view is destroyed (OnComplete). A flip created while another runs on the
// same digit is laid under it, so the later one's old digit stays hidden. A flip whose target label is gone by then
// only removes itself.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/tween/Tween.h"

namespace engine {
class Label;
}

class Prop_ScoreNumAnim : public engine::Component {
 public:
  static constexpr float FLIP_TIME = 0.2f;

  engine::Handle<engine::View> ref_upper;
  engine::Handle<engine::View> ref_lower;
  engine::Handle<engine::Label> ref_oldUpperText;
  engine::Handle<engine::Label> ref_upperText;
  engine::Handle<engine::Label> ref_lowerText;
  engine::Handle<engine::Label> m_target;
  int32_t m_num = 0;

  // Builds a flip over the label's view (stretched over it, drawn last),
  // with the label's font size.
  static Prop_ScoreNumAnim* Create(engine::Label* digitLabel);

  // Starts the flip from current to target (clamped to 0 ... 9) on
  // text_reference; without a label nothing happens.
  void SetData(int32_t current, int32_t target, engine::Label* text_reference);
  void OnComplete();

 protected:
  void LateUpdate() override;

 private:
  // Shows the side of the flap that faces the viewer.
  void ShowFacing();
  engine::TweenPtr m_turn;
};
