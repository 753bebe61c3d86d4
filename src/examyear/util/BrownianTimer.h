#pragma once
// BrownianTimer: fires its callback a fixed number of times at random moments
// within a span of game time that starts at construction. Passive: the owner
// calls Move() once per frame; several moments due together fire in one step,
// each exactly once. Pause/Play shift the rest of the schedule by the length
// of the pause, so a paused span is not lost.
#include <functional>
#include <vector>

class BrownianTimer {
 public:
  using Action = std::function<void()>;
  // count moments drawn uniformly from [0, duration], sorted.
  BrownianTimer(Action callback, int count, float duration);

  // False once the span is over (the first step after startup + duration);
  // while paused, true unless the span was over when the pause began.
  bool Move();
  void Pause();
  void Play();

  std::vector<float> distributions;
  int stepcount = 0;
  double pausetime = 0;  // game time
  double startup = 0;    // game time
  float duration = 0;
  Action callback;
  bool Active = true;
};
