#pragma once
// Timer: a one-shot or repeating timer on the game clock (engine::Time::Now).
// Passive: its owner (usually a TimerSystem) calls Move() once per frame.
//
// - It fires on the first step at which now > Startup; the next deadline is
//   counted from that step (now + Interval), so late frames delay the series.
// - Repeating counts the firings left: negative never runs out, 0 = finished.
//   Move() reports false on the step after the last firing.
// - The callback may change or stop its own timer.
#include <functional>

class Timer {
 public:
  using Action = std::function<void()>;

  // Fires once, wait seconds from now.
  Timer(Action callback, float wait);
  // Fires loop times (negative: for ever) every wait seconds, the first wait seconds from now.
  Timer(Action callback, float wait, int loop);
  // Fires loop times, first after the absolute game time `time`, then every interval seconds.
  Timer(Action callback, double time, int loop, float interval);

  // The step; false once finished.
  bool Move();
  void Restart();
  void Reset(int newloop);
  void Play() { Active = true; }
  // The deadline stays, so an overdue timer fires at the first step after Play.
  void Pause() { Active = false; }
  void Stop() { Repeating = 0; }
  // Used from the next firing on.
  void SetInterval(float interval) { Interval = interval; }

  bool Active = true;
  double Startup = 0;  // game time
  float Interval = 0;
  int Repeating = 1;
  int Loop = 1;
  Action Callback;
};
