#include "examyear/util/Belfry.h"

#include <algorithm>
#include <cmath>

#include "examyear/util/TimerClock.h"

Belfry::Belfry(float unit, int periodAmount, int beforeUnit)
    : _unit(std::max(unit, 0.1f)), _periodAmount(std::max(periodAmount, 1)), _beforeUnit(std::max(beforeUnit, 0)) {}

void Belfry::Move() {
  float now = TimerClock::Now();
  if (now - _nextTime < _unit) return;
  _nextTime = now;
  ++_passedUnitCount;
  int n = CurrentUnitCount();
  if (auto chime = ChimeCallback) chime(n, n / _periodAmount);
}

float Belfry::LocalCurrentTimePercent() const { return std::fmod(TimerClock::Now(), _unit) / _unit; }
