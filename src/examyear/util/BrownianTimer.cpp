#include "examyear/util/BrownianTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/random/Random.h"
#include "engine/time/Time.h"

BrownianTimer::BrownianTimer(Action callback, int count, float duration)
    : startup(engine::Time::Now()), duration(duration), callback(std::move(callback)) {
  // Both ends included: the upper bound of the half-open draw is nudged up.
  float hi = duration > 0 ? std::nextafter(duration, std::numeric_limits<float>::max()) : 0.0f;
  std::uniform_real_distribution<float> draw(0.0f, std::max(hi, 0.0f));
  for (int i = 0; i < count; ++i) distributions.push_back(std::min(draw(engine::Random::Generator()), std::max(duration, 0.0f)));
  std::sort(distributions.begin(), distributions.end());
}

bool BrownianTimer::Move() {
  double now = engine::Time::Now();
  // A pause stops the span's clock (Play shifts the schedule by its length),
  // so a timer paused inside its span does not run out while paused.
  double at = Active ? now : pausetime;
  if (at > startup + duration) return false;
  if (!Active) return true;
  while (stepcount < static_cast<int>(distributions.size()) && now - startup > distributions[stepcount]) {
    ++stepcount;  // counted first, so a callback that steps again cannot fire this moment twice
    Action run = callback;
    if (run) run();
  }
  return true;
}

void BrownianTimer::Pause() {
  if (!Active) return;
  Active = false;
  pausetime = engine::Time::Now();
}

void BrownianTimer::Play() {
  if (Active) return;
  Active = true;
  startup += engine::Time::Now() - pausetime;
}
