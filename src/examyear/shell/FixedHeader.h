#pragma once
// FixedHeader: a top bar whose content moves down by its own height when it
// opens (0.25 s, OutBack) and back to 0 when it closes (0.25 s, InBack). A
// closed header stays shown, its content back at y 0.
#include "examyear/shell/FixedBase.h"

class FixedHeader : public FixedBase {
 public:
  static constexpr float MOVE_TIME = 0.25f;

  // The bar's own height, measured at Init.
  float m_height = 0;

  // Measures the bar: content height = m_height (width kept), anchored
  // position (0, 0).
  void Init() override;
  void Open() override;
  void Close() override;
};
