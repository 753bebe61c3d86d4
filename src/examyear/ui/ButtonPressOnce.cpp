#include "examyear/ui/ButtonPressOnce.h"

#include "engine/app/App.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

void ButtonPressOnce::OnPointerDown(const engine::PointerEvent&) {
  isPressed = false;
  downAnim = true;
  isDown = true;
  downTime = 0;
  m_touchLive = true;
  PressAnimation();
}

void ButtonPressOnce::OnPointerUp(const engine::PointerEvent&) { isDown = false; }

// A finger sliding back onto a held button scales it again.
void ButtonPressOnce::OnPointerEnter(const engine::PointerEvent&) { PressAnimation(); }

void ButtonPressOnce::OnPointerExit(const engine::PointerEvent&) {
  CancelAnimation();
  isDown = false;
  isPress = false;
}

void ButtonPressOnce::OnPointerClick(const engine::PointerEvent&) {
  if (!m_touchLive) return;  // the touch outlived a hide: no click
  m_touchLive = false;
  // A touch that became a long press is no click.
  if (isPress || isPressed)
    isPress = false;
  else
    isClicked = true;
}

void ButtonPressOnce::Update() {
  if (isDown) {
    if (isPress) return;  // held on after its long press
    engine::App::RequestFrame();  // the long press is timed frame by frame
    downTime += engine::Time::DeltaTime();
    if (downTime > m_pressDurationTime) {
      isPress = true;
      isPressed = true;
      downAnim = false;
      CancelAnimation();
      m_onPress.Invoke();
    }
  }
  if (isClicked) {
    m_onClick.Invoke();
    isClicked = false;
    downAnim = false;
    CancelAnimation();
  }
}

void ButtonPressOnce::OnDisable() {
  isDown = isPress = isClicked = isPressed = downAnim = m_touchLive = false;
  downTime = 0;
  if (m_scaleTween) {
    m_scaleTween->Kill(false);
    m_scaleTween.reset();
    if (engine::View* v = GetView()) v->Rect().localScale = {1, 1, 1};
  }
}

void ButtonPressOnce::PressAnimation() {
  if (downAnim) ScaleTo(m_scale);
}

void ButtonPressOnce::CancelAnimation() { ScaleTo(1.0f); }

void ButtonPressOnce::ScaleTo(float scale) {
  if (m_scaleTween) m_scaleTween->Kill(false);
  m_scaleTween = engine::Tweens::Scale(GetView(), scale, m_responseSpeed);
}
