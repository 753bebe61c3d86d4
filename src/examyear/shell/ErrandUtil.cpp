#include "examyear/shell/ErrandUtil.h"

#include "engine/log/Log.h"

engine::Deferred::Id Errand::StartOn(engine::Component* owner) const {
  if (!owner) {
    engine::Log::Error("[Errand.StartOn] no owner component; the wait is dropped.");
    return 0;
  }
  auto run = action ? action : [] {};
  if (condition) return engine::Deferred::When(owner, condition, std::move(run));
  return engine::Deferred::After(owner, seconds, std::move(run));
}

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
  if (!e.condition) e.condition = [] { return false; };  // an empty condition never holds
  return e;
}
