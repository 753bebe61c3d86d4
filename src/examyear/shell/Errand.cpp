/*
 * Hands the wait and its action to the engine's deferred calls; a condition, when set, wins over
 * the seconds.
 */
#include "examyear/shell/Errand.h"

#include "engine/log/Log.h"

engine::Deferred::Id Errand::StartOn(engine::Component* owner) const {
  if (!owner) {
    engine::Log::Error("[Errand.StartOn] no owner component; the wait is dropped.");
    return 0;
  }
  // An empty action becomes one that does nothing, so the wait still runs.
  auto run = action ? action : [] {};
  if (condition) return engine::Deferred::When(owner, condition, std::move(run));
  return engine::Deferred::After(owner, seconds, std::move(run));
}
