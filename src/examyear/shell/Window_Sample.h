#pragma once
// Window_Sample: the framework's sample window; its button closes it.
#include "examyear/shell/WindowNormal.h"

class Window_Sample : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Sample";

  void BtnReturn();

  static void RegisterLayout();
};
