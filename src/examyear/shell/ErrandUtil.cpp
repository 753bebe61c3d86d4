/*
 * Fills in an Errand for either kind of wait and starts nothing itself.
 */
#include "examyear/shell/ErrandUtil.h"

Errand ErrandUtil::Wait(float seconds, std::function<void()> action) {
  Errand e;
  e.seconds = seconds > 0 ? seconds : 0;
  e.action = std::move(action);
  return e;
}

Errand ErrandUtil::Wait(std::function<bool()> funk, std::function<void()> action) {
  Errand e;
  e.condition = std::move(funk);
  e.action = std::move(action);
  // Left empty, it would make StartOn choose the time wait of 0 s and run the action.
  if (!e.condition) e.condition = [] { return false; };  // an empty condition never holds
  return e;
}
