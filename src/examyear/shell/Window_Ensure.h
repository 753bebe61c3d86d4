#pragma once
// Window_Ensure: a yes/no question. The buttons do not close the window by
// themselves: the callbacks given to SetData decide (BtnReturn closes it).
#include <functional>
#include <string>

#include "examyear/shell/WindowNormal.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class Window_Ensure : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Ensure";

  engine::Handle<engine::Label> ref_title;
  engine::Handle<engine::Label> ref_content;
  engine::Handle<engine::Button> ref_buttonYes;
  engine::Handle<engine::Button> ref_buttonNo;

  // The title element shows only when title is not empty; each callback
  // becomes its button's only click handler (an empty one: no handler).
  void SetData(const std::string& title, const std::string& content, std::function<void()> callbackYes,
               std::function<void()> callbackNo);
  void BtnReturn();

  static void RegisterLayout();
};
