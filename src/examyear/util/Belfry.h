#pragma once
// Belfry: a chime counter on the game clock. Each chime counts one unit;
// every periodAmount units make a period. Passive: the owner calls Move()
// once per frame. The first step chimes at once; later chimes are at least
// one unit apart, measured from the step that chimed.
#include <functional>

class Belfry {
 public:
  // unit >= 0.1 s, periodAmount >= 1, beforeUnit >= 0 (smaller values are raised).
  Belfry(float unit, int periodAmount, int beforeUnit);

  void Move();

  // n = chimes so far + units counted before the start.
  int CurrentUnitCount() const { return _passedUnitCount + _beforeUnit; }
  // 1 ... periodAmount once a chime has happened.
  int LocalCurrentUnitCount() const { return (CurrentUnitCount() - 1) % _periodAmount + 1; }
  // 0 ... periodAmount - 1.
  int LocalCurrentUnitCountZero() const { return CurrentUnitCount() % _periodAmount; }
  int CurrentPeriodCount() const { return CurrentUnitCount() / _periodAmount; }
  // Where the game clock stands within a unit, 0 ... 1 (from the clock itself,
  // not from the last chime).
  float LocalCurrentTimePercent() const;

  // Raised with the unit count and the period count.
  std::function<void(int unitCount, int periodCount)> ChimeCallback;

 private:
  float _unit;
  int _periodAmount;
  int _beforeUnit;
  double _nextTime = -10000;  // game time of the last chime
  int _passedUnitCount = 0;
};
