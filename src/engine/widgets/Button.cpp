#include "engine/widgets/Button.h"

#include "engine/scene/View.h"
#include "engine/widgets/OpacityGroup.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetView()->GetComponent<Graphic>();
}

void Button::OnDisable() {
  // A hidden button forgets its press, so showing it again starts clean.
  m_pressedBy = -1;
  m_hovered = false;
}

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && OpacityGroup::InteractableAt(GetView());
}

void Button::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable() || m_pressedBy >= 0) return;
  m_pressedBy = e.pointerId;
  m_released = -1;
  onDown.Invoke(e);
}

void Button::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId != m_pressedBy) return;
  m_pressedBy = -1;
  m_released = e.pointerId;  // the click, if the input sends one, may follow
  if (IsInteractable()) onUp.Invoke(e);
}

void Button::OnPointerClick(const PointerEvent& e) {
  // The input sends a click only for a release over the pressed handler;
  // the button adds that the press was its own and it is still interactable.
  bool ours = e.pointerId == m_pressedBy || e.pointerId == m_released;
  m_released = -1;
  if (!ours || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent& e) {
  m_hovered = true;
  if (IsInteractable()) onEnter.Invoke(e);
}

void Button::OnPointerExit(const PointerEvent& e) {
  m_hovered = false;
  if (IsInteractable()) onExit.Invoke(e);
}

}  // namespace engine
