#pragma once
// ButtonPressOnce: tells a click from a long press on its element.
// - A touch held longer than m_pressDurationTime raises onPress once, while
//   still held, and no click when it lifts.
// - A shorter touch that lifts on the element raises onClick in the next
//   per-frame step (pointer events are handled before the frame's update,
//   so that is the update of the frame that saw the release).
// - Sliding off the element cancels the press: nothing is raised.
// The element scales to m_scale while pressed and back to 1, each tween
// over m_responseSpeed; each tween replaces the one running.
// Put it on the view that catches the touch (or a parent of it), without a
// toolkit Button there: it handles the pointer events itself.
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Event.h"

class ButtonPressOnce : public engine::Component, public engine::IPointerHandler {
 public:
  float m_scale = 1.05f;
  float m_responseSpeed = 0.1f;
  float m_pressDurationTime = 1.0f;
  engine::Event<> m_onPress;
  engine::Event<> m_onClick;

  engine::Event<>& onPress() { return m_onPress; }
  engine::Event<>& onClick() { return m_onClick; }

  bool IsDown() const { return isDown; }
  bool IsPress() const { return isPress; }
  float DownTime() const { return downTime; }

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  void OnPointerClick(const engine::PointerEvent& e) override;

 protected:
  void Update() override;
  // Hidden or disabled: the touch is forgotten (no late long press or click)
  // and the element is back at its rest size.
  void OnDisable() override;

 private:
  void PressAnimation();
  void CancelAnimation();
  void ScaleTo(float scale);

  bool isDown = false;
  bool isPress = false;
  float downTime = 0;
  bool isClicked = false;
  bool isPressed = false;
  bool downAnim = false;
  bool m_touchLive = false;  // the current touch began while enabled
  engine::TweenPtr m_scaleTween;
};
