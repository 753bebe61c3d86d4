#pragma once
// Fixed_Mansion: a header bar with a container for pop-ups (ref_popParent);
// no behaviour beyond the header's move.
#include "examyear/shell/FixedHeader.h"

class Fixed_Mansion : public FixedHeader {
 public:
  static constexpr std::string_view TypeName = "Fixed_Mansion";

  engine::Handle<engine::View> ref_popParent;

  static void RegisterLayout();
};
