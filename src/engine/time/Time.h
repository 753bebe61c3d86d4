#pragma once
// The game clock. One clock for the whole program: the app advances it once
// per frame with the frame's duration, and everything timed (deferred calls,
// tweens, game rules) reads it from here, never from the OS. Pausing is just
// advancing by 0; tests drive it with a ManualClock.
//
// - Now()        game seconds since start (double, so long sessions keep precision);
// - DeltaTime()  duration of the current frame, seconds;
// - FrameCount() frames advanced so far (the first Advance makes it 1).
#include <cstdint>

namespace engine {

class Time {
 public:
  static double Now();
  static float DeltaTime();
  static uint64_t FrameCount();
  // Starts the next frame, dt seconds after the previous one. Negative or
  // non-finite durations count as 0 (the clock never runs backwards).
  static void Advance(float dt);
  // Back to time 0, frame 0 (tests and re-boots).
  static void Reset();
};

// A source of frame durations. The app asks it once per frame.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous Tick (0 on the first).
  virtual float Tick() = 0;
};

// The OS clock (SDL's performance counter). A gap longer than maxStep (the
// window was dragged, the process was stopped in a debugger, the machine
// slept) counts as maxStep, so the game does not jump ahead.
class RealClock : public Clock {
 public:
  explicit RealClock(float maxStep = 0.25f) : m_maxStep(maxStep) {}
  float Tick() override;
  float MaxStep() const { return m_maxStep; }

 private:
  float m_maxStep;
  uint64_t m_last = 0;
  bool m_started = false;
};

// A clock for tests: time passes only when told to.
class ManualClock : public Clock {
 public:
  // Adds seconds to be returned by the next Tick.
  void Advance(float seconds) {
    if (seconds > 0) m_pending += seconds;
  }
  float Tick() override {
    float t = m_pending;
    m_pending = 0;
    return t;
  }

 private:
  float m_pending = 0;
};

}  // namespace engine
