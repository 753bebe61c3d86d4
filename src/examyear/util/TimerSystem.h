#pragma once
// TimerSystem: a set of timers stepped together, once per frame, by MoveAll().
// Timers are anonymous (kept in order) or stored under a text id (one timer
// per id; adding under a used id replaces the old timer). Finished timers
// are removed by the step that sees them finished.
//
// Callbacks may add, replace and remove timers (Clear included) during
// MoveAll: it walks snapshots, skips timers removed meanwhile, and never
// removes a timer that has replaced a finished one under its id.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "examyear/util/Timer.h"

class TimerSystem {
 public:
  // Make a timer with the matching Timer constructor and add it under id
  // (empty: anonymous). An empty callback does nothing.
  void SetTimerout(Timer::Action callback, float wait, const std::string& id = "");
  void SetInterval(Timer::Action callback, float wait, int loop, const std::string& id = "");
  void SetTimer(Timer::Action callback, double time, int loop, float interval, const std::string& id = "");
  // A null timer does nothing.
  void AddTimer(std::shared_ptr<Timer> timer, const std::string& id = "");

  void MoveAll();
  void Clear();

  // The anonymous timer at index, or null.
  std::shared_ptr<Timer> operator[](size_t index) const;
  // The timer stored under id, or null.
  std::shared_ptr<Timer> operator[](const std::string& id) const;
  // Anonymous timers plus timers with an id.
  size_t Count() const { return m_timerList.size() + m_timerDict.size(); }

 private:
  std::vector<std::shared_ptr<Timer>> m_timerList;
  // In order of first insertion; a replaced timer keeps its id's place.
  std::vector<std::pair<std::string, std::shared_ptr<Timer>>> m_timerDict;
};
