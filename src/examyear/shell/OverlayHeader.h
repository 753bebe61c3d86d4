#pragma once
// OverlayHeader: a header-style overlay that slides down from the top while
// fading in, and slides back up while fading out. It animates its own view
// (anchored y 520 hidden, 384 shown) and its own opacity; a closed header
// stays shown, transparent. OverlayDirector::Open shows it before Open.
#include "examyear/shell/OverlayBase.h"

class OverlayHeader : public OverlayBase {
 public:
  static constexpr float HIDDEN_Y = 520;
  static constexpr float SHOWN_Y = 384;

  // Only when its opacity is below 1.
  void Open() override;
  // Only when its opacity is above 0.
  void Close() override;
};
