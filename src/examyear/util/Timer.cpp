/*
 * Constructors, Restart and Reset set a deadline and a firing count; Move compares that deadline
 * with the clock and counts the firings down.
 */
#include "examyear/util/Timer.h"

#include "engine/time/Time.h"

Timer::Timer(Action callback, float wait) : Timer(std::move(callback), wait, 1) {}

Timer::Timer(Action callback, float wait, int loop)
    : Startup(engine::Time::Now() + wait), Interval(wait), Repeating(loop), Loop(loop), Callback(std::move(callback)) {}

Timer::Timer(Action callback, double time, int loop, float interval)
    : Startup(time), Interval(interval), Repeating(loop), Loop(loop), Callback(std::move(callback)) {}

bool Timer::Move() {
  if (Repeating == 0) return false;
  if (!Active) return true;
  double now = engine::Time::Now();
  if (now > Startup) {
    // Set before the callback runs, so a Restart or Reset made inside it has the last word on the
    // deadline.
    Startup = now + Interval;
    // A copy, so a callback that replaces Callback does not free itself mid-call.
    Action run = Callback;
    if (run) run();
    // Tested after the callback: a Stop inside it leaves 0, which must not drop to -1 and repeat
    // for ever.
    if (Repeating > 0) --Repeating;
  }
  return true;
}

void Timer::Restart() {
  Startup = engine::Time::Now() + Interval;
  Repeating = Loop;
  Active = true;
}

void Timer::Reset(int newloop) {
  Repeating = Loop = newloop;
  Startup = engine::Time::Now() + Interval;
  Active = true;
}
