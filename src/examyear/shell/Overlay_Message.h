#pragma once
// Overlay_Message: a message with a yes and a no button in the overlay layer,
// above the windows. It opens and closes with the standard window
// animations (grow in from 1.5 while fading in; fade out in 1/6 s, then
// hidden). The buttons' handlers are added, never replaced.
#include <functional>
#include <string>

#include "examyear/shell/OverlayBase.h"
#include "examyear/shell/ShellKit.h"

class Overlay_Message : public OverlayBase {
 public:
  static constexpr std::string_view TypeName = "Overlay_Message";
  static constexpr float SCALE_SIZE = 1.5f;
  static constexpr float CLOSE_FADE_TIME = 1.0f / 6.0f;

  engine::Handle<engine::Label> ref_title;
  engine::Handle<engine::Label> ref_content;
  ShellKit::KitButton ref_buttonYes;
  ShellKit::KitButton ref_buttonNo;

  Overlay_Message* SetData(const std::string& title, const std::string& content);
  // The button's label, and action added to its click handlers.
  Overlay_Message* SetButtonYes(const std::string& text, std::function<void()> action);
  Overlay_Message* SetButtonNo(const std::string& text, std::function<void()> action);

  void Init() override;
  void Open() override;
  void Close() override;

  static void RegisterLayout();
};
