#pragma once
// FixedFooter: a bottom bar whose content slides up from below its own
// height (0.25 s, OutQuint) and slides back down (1/6 s), hiding the bar
// when it is down.
#include "examyear/shell/FixedBase.h"

class FixedFooter : public FixedBase {
 public:
  static constexpr float OPEN_TIME = 0.25f;
  static constexpr float CLOSE_TIME = 1.0f / 6.0f;

  // The bar's own height, measured at Init.
  float m_height = 0;

  // Measures the bar and parks the content below it: content height =
  // m_height (width kept), anchored position (0, -m_height).
  void Init() override;
  void Open() override;
  void Close() override;
};
