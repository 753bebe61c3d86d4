/*
 * Pushes the caption, icon state and interactable state to whichever parts are bound, skipping the
 * others. Those three are kept in fields, so a value set before its part is bound shows once
 * Refresh runs. The icon's text, picture and offset are not kept: they reach only parts already
 * bound, and Refresh does not restore them.
 */
#include "examyear/ui/STD_Button.h"

#include "engine/widgets/Button.h"

namespace {
// Characters (code points) of UTF-8 text.
int CharacterCount(std::string_view text) {
  int n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so a character counts once whatever its length:
  // "A设" is four bytes but counts 2.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void STD_Button::Refresh() {
  ApplyInteractable();
  if (engine::Label* label = m_ref_text.Get()) label->SetText(m_text);
  if (engine::View* icon = m_ref_icon.Get()) icon->SetActive(m_isIcon);
}

STD_Button* STD_Button::SetText(std::string_view text) {
  m_text = std::string(text);
  if (engine::Label* label = m_ref_text.Get()) label->SetText(m_text);
  return this;
}

void STD_Button::SetIconText(std::string_view text) { PlaceIcon(text); }

void STD_Button::SetIcon(engine::SpritePtr picture, std::string_view text) {
  if (engine::Image* image = ref_iconImage.Get()) image->sprite = std::move(picture);
  PlaceIcon(text);
}

STD_Button* STD_Button::SetIconShow(bool state) {
  m_isIcon = state;
  if (engine::View* icon = m_ref_icon.Get()) icon->SetActive(m_isIcon);
  return this;
}

STD_Button* STD_Button::SetInteractable(bool state) {
  m_isInteractable = state;
  ApplyInteractable();
  return this;
}

void STD_Button::ApplyInteractable() {
  if (engine::View* view = GetView())
    if (auto* button = view->GetComponent<engine::Button>()) button->interactable = m_isInteractable;
  if (engine::View* look = m_ref_interactable_go.Get()) look->SetActive(m_isInteractable);
  if (engine::View* look = m_ref_unactable_go.Get()) look->SetActive(!m_isInteractable);
  // Only alpha changes; the label keeps its authored colour.
  if (engine::Label* label = m_ref_text.Get()) label->color.a = m_isInteractable ? 1.0f : 0.5f;
}

void STD_Button::PlaceIcon(std::string_view text) {
  // Three characters put the body at x = -45, and empty text puts it at 0.
  if (engine::View* body = ref_iconBody.Get())
    body->Rect().anchoredPosition = {-ICON_OFFSET * static_cast<float>(CharacterCount(text)), 0};
  m_isIcon = true;
  if (engine::View* icon = m_ref_icon.Get()) icon->SetActive(true);
  if (engine::Label* label = ref_iconText.Get()) label->SetText(text);
}
