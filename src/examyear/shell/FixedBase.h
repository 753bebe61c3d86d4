#pragma once
// FixedBase: a bar of the fixed layer (header, footer, floating bar),
// opened and closed through FixedDirector.
#include "examyear/shell/GameBase.h"

class FixedBase : public GameBase {
 public:
  // The bar's own element.
  virtual engine::View* OnHandle() { return GetView(); }
};
