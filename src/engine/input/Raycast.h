#pragma once
// Touch targets. A component that implements IRaycastable catches touches
// over its view; the input system hit-tests them from the top of the draw
// order down and delivers pointer events to the first target's view and
// its ancestors (see PointerEvents.h).
#include "engine/math/Math.h"

namespace engine {

class IRaycastable {
 public:
  virtual ~IRaycastable() = default;
  virtual bool IsRaycastTarget() const = 0;
  // worldPoint is in design space (y up).
  virtual bool HitTest(Vec2 worldPoint) const = 0;
};

}  // namespace engine
