/*
 * Turns each kind of wait into a number of seconds or a condition function, and For picks the
 * matching ErrandUtil::Wait. The AnimEvents and Project constructors also act at once on what they
 * wait for, so such an object should be made only when the wait is due to begin.
 */
#include "examyear/shell/WaitObject.h"

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/AnimEvents.h"
#include "examyear/shell/ErrandUtil.h"

// Negative lengths and NaN become 0.
WaitObject::WaitObject(float second) : m_second(second > 0 ? second : 0), m_isTime(true) {}

WaitObject::WaitObject(std::function<bool()> func) : m_function(std::move(func)), m_isTime(false) {
  if (!m_function) m_function = [] { return false; };  // an empty condition never holds
}

WaitObject::WaitObject(AnimEvents* animEvents) : m_isTime(false) {
  if (!animEvents) {
    engine::Log::Error("[WaitObject] no AnimEvents to wait for; the wait never ends.");
    m_function = [] { return false; };
    return;
  }
  // Cleared first, or an end reached earlier would satisfy the wait at once.
  animEvents->isEndAnim = false;
  // Through a handle: an element destroyed while waited for leaves the wait pending.
  engine::Handle<AnimEvents> events(animEvents);
  m_function = [events] { return events && events->GetAnimationOver(); };
}

WaitObject::WaitObject(Project* transition) : m_isTime(false) {
  if (!transition) {
    engine::Log::Error("[WaitObject] no Project to wait for; the wait never ends.");
    m_function = [] { return false; };
    return;
  }
  transition->SetTransition(true);
  engine::Handle<Project> project(transition);
  // Here too, a project destroyed during the wait leaves it pending.
  m_function = [project] { return project && project->GetTransitionOver(); };
}

Errand WaitObject::For(const WaitObject& waitObject, std::function<void()> action) {
  if (waitObject.IsTime()) return ErrandUtil::Wait(waitObject.Sec(), std::move(action));
  // The condition is passed without a move, so waitObject can be used again.
  return ErrandUtil::Wait(waitObject.m_function, std::move(action));
}

Errand WaitObject::ForTime(float time, std::function<void()> action) {
  return ErrandUtil::Wait(time, std::move(action));
}
