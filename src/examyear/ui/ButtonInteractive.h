#pragma once
// ButtonInteractive: the standard push button with press feedback. On top
// of the toolkit button's own behaviour (its click event included):
// - touch down: the element's scale tweens to scaleSize (all axes) over
//   0.1 s, and the sound "Click" plays;
// - touch up: the scale tweens back to 1 over 0.2 s.
// Each new press or release replaces the scale tween running. A button that
// is not interactable (its flag or an opacity group above) gives no
// feedback, as it raises no events.
#include "engine/tween/Tween.h"
#include "engine/widgets/Button.h"

class ButtonInteractive : public engine::Button {
 public:
  static constexpr float PRESS_DURATION = 0.1f;
  static constexpr float RELEASE_DURATION = 0.2f;

  float scaleSize = 1.05f;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

 protected:
  void OnDisable() override;

 private:
  void ScaleTo(float scale, float duration);
  engine::TweenPtr m_scaleTween;
};
