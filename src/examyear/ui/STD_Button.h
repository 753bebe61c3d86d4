#pragma once
// STD_Button: the labelled button of the bars and message overlays, with an
// interactable state and an optional icon. It drives the toolkit Button on
// its own view and the authored parts below:
// - m_ref_interactable_go / m_ref_unactable_go: the looks shown when
//   interactable / not;
// - m_ref_text: the caption, drawn at alpha 1 when interactable, 0.5 when not;
// - m_ref_icon: the icon group, shown while m_isIcon; ref_iconBody is moved
//   ICON_OFFSET units left per character of the icon text, ref_iconText
//   shows that text, ref_iconImage the picture.
// Refresh() applies every field at once; layouts call it after binding the
// parts. The setters that return the button can be chained.
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

class STD_Button : public engine::Component {
 public:
  static constexpr float ICON_OFFSET = 15.0f;

  engine::Handle<engine::View> m_ref_unactable_go;
  engine::Handle<engine::View> m_ref_interactable_go;
  engine::Handle<engine::Label> m_ref_text;
  engine::Handle<engine::View> m_ref_icon;
  engine::Handle<engine::Label> ref_iconText;
  engine::Handle<engine::Image> ref_iconImage;
  engine::Handle<engine::View> ref_iconBody;
  bool m_isIcon = false;
  bool m_isInteractable = true;
  std::string m_text;

  bool Is_icon() const { return m_isIcon; }
  bool Interactable() const { return m_isInteractable; }
  const std::string& Text() const { return m_text; }

  STD_Button* SetText(std::string_view text);
  void SetIconText(std::string_view text);
  void SetIcon(engine::SpritePtr picture, std::string_view text);
  STD_Button* SetIconShow(bool state);
  STD_Button* SetInteractable(bool state);
  virtual void Refresh();

 private:
  void ApplyInteractable();
  void PlaceIcon(std::string_view text);
};
