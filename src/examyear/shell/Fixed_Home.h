#pragma once
// Fixed_Home: a plain footer bar (the framework's home bar); it has no
// behaviour beyond the footer's slide.
#include "examyear/shell/FixedFooter.h"

class Fixed_Home : public FixedFooter {
 public:
  static constexpr std::string_view TypeName = "Fixed_Home";

  static void RegisterLayout();
};
