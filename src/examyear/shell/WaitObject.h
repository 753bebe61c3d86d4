#pragma once
// WaitObject: the description of one wait, a time wait or a condition wait.
// It holds no progress, so one object can serve several deferred calls.
// For / ForTime build the deferred call (an Errand) that the caller starts
// on an owner component: WaitObject::For(wait, action).StartOn(this).
#include <functional>

#include "examyear/shell/Errand.h"

class AnimEvents;
class Project;

class WaitObject {
 public:
  // A time wait of `second` seconds.
  explicit WaitObject(float second);
  // Whole seconds (keeps WaitObject(0) from reading as a null pointer).
  explicit WaitObject(int second) : WaitObject(float(second)) {}
  // A condition wait on `func`.
  explicit WaitObject(std::function<bool()> func);
  // Clears the element's end flag, then waits for its next EndAnim.
  explicit WaitObject(AnimEvents* animEvents);
  // Shows the project's transition cover (which clears its transition-over
  // flag), then waits until the transition is over.
  explicit WaitObject(Project* transition);

  bool IsTime() const { return m_isTime; }
  // The length of a time wait; 0 for a condition wait.
  float Sec() const { return m_isTime ? m_second : 0; }
  // The condition of a condition wait; empty for a time wait.
  std::function<bool()> Fun() const { return m_isTime ? std::function<bool()>{} : m_function; }

  // The wait described by `waitObject`, then `action`.
  static Errand For(const WaitObject& waitObject, std::function<void()> action);
  // A time wait of `time` seconds, then `action`.
  static Errand ForTime(float time, std::function<void()> action);

  float m_second = 0;
  std::function<bool()> m_function;

 private:
  bool m_isTime = true;
};
