/*
 * Wraps callbacks in shared timers and steps them, the anonymous list first, then the named one.
 * Each pass works on a copy whose shared pointers keep a timer alive even when its own callback
 * removes it. The named copy is taken after the anonymous pass, so a timer that pass adds under an
 * id is stepped in the same call.
 */
#include "examyear/util/TimerSystem.h"

#include <algorithm>

void TimerSystem::SetTimerout(Timer::Action callback, float wait, const std::string& id) {
  if (callback) AddTimer(std::make_shared<Timer>(std::move(callback), wait), id);
}

void TimerSystem::SetInterval(Timer::Action callback, float wait, int loop, const std::string& id) {
  if (callback) AddTimer(std::make_shared<Timer>(std::move(callback), wait, loop), id);
}

void TimerSystem::SetTimer(Timer::Action callback, double time, int loop, float interval, const std::string& id) {
  if (callback) AddTimer(std::make_shared<Timer>(std::move(callback), time, loop, interval), id);
}

void TimerSystem::AddTimer(std::shared_ptr<Timer> timer, const std::string& id) {
  if (!timer) return;
  if (id.empty()) {
    m_timerList.push_back(std::move(timer));
    return;
  }
  for (auto& [key, t] : m_timerDict)
    if (key == id) {
      t = std::move(timer);
      return;
    }
  m_timerDict.emplace_back(id, std::move(timer));
}

void TimerSystem::MoveAll() {
  auto anonymous = m_timerList;
  for (auto& timer : anonymous) {
    auto it = std::find(m_timerList.begin(), m_timerList.end(), timer);
    if (it == m_timerList.end()) continue;  // removed by an earlier callback
    // The last firing still returns true, so the timer stays stored until the next MoveAll, and a
    // Restart before then revives it.
    if (!timer->Move()) {
      it = std::find(m_timerList.begin(), m_timerList.end(), timer);
      if (it != m_timerList.end()) m_timerList.erase(it);
    }
  }
  auto named = m_timerDict;
  for (auto& held : named) {
    // References, not a structured binding: lambdas capture those (clang 14).
    const auto& id = held.first;
    auto& timer = held.second;
    // Matches id and pointer together: if an earlier callback put B in place of A under one id, A
    // is skipped and B waits for the next call.
    auto current = [&] {
      return std::find_if(m_timerDict.begin(), m_timerDict.end(),
                          [&](const auto& entry) { return entry.first == id && entry.second == timer; });
    };
    if (current() == m_timerDict.end()) continue;
    if (!timer->Move()) {
      auto it = current();
      if (it != m_timerDict.end()) m_timerDict.erase(it);
    }
  }
}

void TimerSystem::Clear() {
  m_timerList.clear();
  m_timerDict.clear();
}

std::shared_ptr<Timer> TimerSystem::operator[](size_t index) const {
  return index < m_timerList.size() ? m_timerList[index] : nullptr;
}

std::shared_ptr<Timer> TimerSystem::operator[](const std::string& id) const {
  for (const auto& [key, t] : m_timerDict)
    if (key == id) return t;
  return nullptr;
}
