#pragma once
// The game clock. One clock for the whole program: the app advances it once
// per frame with the frame's real duration, and everything timed (deferred
// calls, tweens, game rules) reads it from here, never from the OS; tests
// drive it with a ManualClock.
//
// - Now()        game seconds since start (double, so long sessions keep precision);
// - DeltaTime()  game duration of the current frame: the real step times the
//                time scale, 0 while paused;
// - UnscaledDeltaTime(), UnscaledNow()  the real step and the real seconds
//                since start, for what must run while the game is paused (a
//                debug console, a caret's blink);
// - FrameCount() frames advanced so far (the first Advance makes it 1); frames
//                count while paused too.
//
// Pause and time scale change the game clock from the next Advance on:
// - paused: the game clock stands still (DeltaTime 0, Now kept) and the app
//   skips deferred calls and tweens altogether: no wait advances, no
//   condition is asked, no 0 s wait runs, no tween moves or calls back. They
//   carry on from where they were on the first frame after Resume. The scene
//   still updates (with DeltaTime 0) and input still flows.
// - time scale 0: game time stands still too, but frames go on as usual:
//   deferred calls and tweens are updated with a step of 0 (conditions are
//   asked, 0 s waits and zero-length tweens finish, timed ones wait).
// - time scale s > 0: every game step is s times the real one (2: twice as
//   fast). A paused clock keeps its scale for when it resumes.
#include <cstdint>

namespace engine {

class Time {
 public:
  static double Now();
  static float DeltaTime();
  static double UnscaledNow();
  static float UnscaledDeltaTime();
  static uint64_t FrameCount();
  // Starts the next frame, dt real seconds after the previous one. Negative
  // or non-finite durations count as 0 (the clock never runs backwards).
  static void Advance(float dt);

  static void SetPaused(bool paused);
  static void Pause() { SetPaused(true); }
  static void Resume() { SetPaused(false); }
  static bool Paused();
  // scale >= 0 (1 = real time). A negative or non-finite scale is refused
  // with an error line and the old one kept; returns whether it was taken.
  static bool SetTimeScale(float scale);
  static float TimeScale();

  // Back to time 0, frame 0, running at scale 1 (tests and re-boots).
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
  // The loop slept this long on purpose: the next tick counts it in full
  // (the cap is for gaps nobody asked for).
  void Slept(double seconds) { m_slept += seconds > 0 ? seconds : 0; }

 private:
  float m_maxStep;
  double m_slept = 0;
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
