#pragma once
// Window_Message: a message with a title, a body text and one button. The
// button closes the window unless SetButton gives it another handler.
#include <functional>
#include <string>

#include "examyear/shell/WindowNormal.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class Window_Message : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Message";

  engine::Handle<engine::Label> ref_title;
  engine::Handle<engine::Label> ref_content;
  engine::Handle<engine::Label> ref_buttonText;
  engine::Handle<engine::Button> ref_buttonYes;

  // The title element shows only when title is not empty.
  Window_Message* SetData(const std::string& title, const std::string& content);
  // The button's label, and callback as its only click handler.
  Window_Message* SetButton(const std::string& buttenText, std::function<void()> callback);
  // Whether the blank background catches taps.
  Window_Message* SetBlankState(bool raycast);
  void BtnReturn();

  static void RegisterLayout();
};
