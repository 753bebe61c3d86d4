#include "examyear/ui/ButtonInteractive.h"

#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "examyear/audio/UIAudioManager.h"

void ButtonInteractive::OnPointerDown(const engine::PointerEvent& e) {
  engine::Button::OnPointerDown(e);
  if (!IsInteractable()) return;
  ScaleTo(scaleSize, PRESS_DURATION);
  // Outside the game (no root to carry the service) the button stays silent.
  UIAudioManager::PlaySound("Click");
}

void ButtonInteractive::OnPointerUp(const engine::PointerEvent& e) {
  engine::Button::OnPointerUp(e);
  // Only a press that scaled the button scales it back (also when the
  // button became non-interactable while held).
  if (m_scaleTween) ScaleTo(1.0f, RELEASE_DURATION);
}

void ButtonInteractive::OnDisable() {
  engine::Button::OnDisable();
  // A button hidden while pressed comes back at its rest size.
  if (m_scaleTween) {
    m_scaleTween->Kill(false);
    m_scaleTween.reset();
    if (engine::View* v = GetView()) v->Rect().localScale = {1, 1, 1};
  }
}

void ButtonInteractive::ScaleTo(float scale, float duration) {
  if (m_scaleTween) m_scaleTween->Kill(false);
  m_scaleTween = engine::Tweens::Scale(GetView(), scale, duration);
}
