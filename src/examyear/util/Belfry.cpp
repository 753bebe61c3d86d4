/*
 * Counts chimes from the game clock, at most one per Move however late the call comes, so skipped
 * units are not made up.
 */
#include "examyear/util/Belfry.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

Belfry::Belfry(float unit, int periodAmount, int beforeUnit)
    : _unit(std::max(unit, 0.1f)), _periodAmount(std::max(periodAmount, 1)), _beforeUnit(std::max(beforeUnit, 0)) {}

void Belfry::Move() {
  double now = engine::Time::Now();
  if (now - _nextTime < _unit) return;
  _nextTime = now;
  ++_passedUnitCount;
  int n = CurrentUnitCount();
  // Runs a copy, so a callback may replace ChimeCallback while it is running.
  if (auto chime = ChimeCallback) chime(n, n / _periodAmount);
}

float Belfry::LocalCurrentTimePercent() const {
  return static_cast<float>(std::fmod(engine::Time::Now(), static_cast<double>(_unit)) / _unit);
}
