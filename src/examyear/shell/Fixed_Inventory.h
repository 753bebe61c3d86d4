#pragma once
// Fixed_Inventory: a footer that grows in and shrinks away instead of
// sliding: opening scales the bar to 1 (0.25 s, OutQuint), closing scales it
// to 0 (1/6 s, OutQuint) and then hides it.
#include "examyear/shell/FixedFooter.h"

class Fixed_Inventory : public FixedFooter {
 public:
  static constexpr std::string_view TypeName = "Fixed_Inventory";

  // Measures the bar; the content stays in place and the bar starts at scale 0.
  void Init() override;
  void Open() override;
  void Close() override;

  static void RegisterLayout();
};
