#pragma once
// Button: turns pointer events on its view into button events.
// - onDown / onUp: a press starts on the button / the pointer that pressed
//   it is released (wherever it is);
// - onClick: released over the button that was pressed, while interactable;
//   a press dragged off the button and released elsewhere is no click;
// - onEnter / onExit: the pointer moves onto / off the button.
// Events are lists of handlers (see Event.h). A button that is not
// interactable (its own flag, or an OpacityGroup above it) raises nothing,
// but its graphic still catches the touch so nothing behind it reacts.
// The button needs a touch target on its view or a child: the target
// graphic (found on the view when not set).
#include "engine/input/PointerEvents.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Event.h"

namespace engine {

class Button : public Component, public IPointerHandler {
 public:
  Event<> onClick;
  Event<const PointerEvent&> onDown, onUp, onEnter, onExit;
  Handle<Graphic> targetGraphic;
  bool interactable = true;

  // The own flag and every enabled OpacityGroup above.
  bool IsInteractable() const;
  bool IsPressed() const { return m_pressedBy >= 0; }
  bool IsHovered() const { return m_hovered; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  int m_pressedBy = -1;  // pointer id holding the button, -1 when none
  bool m_hovered = false;
  int m_released = -1;   // pointer id of the last release, until its click
};

}  // namespace engine
