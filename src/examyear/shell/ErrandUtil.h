#pragma once
// ErrandUtil: makes the game's deferred calls (Errand, which says how they
// run); start one with .StartOn(owner).
#include <functional>

#include "examyear/shell/Errand.h"

class ErrandUtil {
 public:
  // A time wait of `seconds` (a negative one counts as 0), then `action`.
  static Errand Wait(float seconds, std::function<void()> action);
  // A condition wait on `funk`, then `action`; an empty condition never holds.
  static Errand Wait(std::function<bool()> funk, std::function<void()> action);
};
