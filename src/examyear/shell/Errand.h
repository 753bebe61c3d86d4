#pragma once
// Errand: one deferred call of the game, a wait and the action that follows
// it. Nothing happens until it is started on an owner component, from which
// it runs through the engine's deferred calls:
// - a time wait of t seconds ends on the first frame at which t seconds of
//   game time have passed since the start (0 s: the next frame; never at once);
// - a condition wait checks its condition once per frame from the next frame
//   on and ends on the first check that returns true;
// - then the action runs once, and the errand is over.
// The owner's pending errands are dropped, without running, when the owner is
// destroyed or its element hidden, or by engine::Deferred::CancelAll(owner).
// ErrandUtil and WaitObject make them.
#include <functional>

#include "engine/time/Deferred.h"

namespace engine {
class Component;
}

struct Errand {
  float seconds = 0;                // a time wait, when there is no condition
  std::function<bool()> condition;  // a condition wait
  std::function<void()> action;

  // Starts the wait on `owner`; returns the deferred call's id (0 when the
  // owner is missing, which is logged and runs nothing).
  engine::Deferred::Id StartOn(engine::Component* owner) const;
};
