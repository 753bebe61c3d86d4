#pragma once
// Deferred calls: an action run once from the frame loop when a wait is
// over. Every call belongs to an owner component, the way a coroutine
// belongs to the component that started it:
// - the call is dropped, without running, when the owner is destroyed (or
//   queued for destruction), or when the owner's view is inactive in the
//   hierarchy at a frame's check (hiding the owner cancels, it does not pause);
//   a disabled owner on an active view keeps its calls;
// - CancelAll(owner) drops every pending call of the owner.
//
// Timing (Update() runs once per frame, after Time::Advance):
// - After(owner, t, f): f runs on the first frame whose game time is at least
//   t seconds after the call was made. Never synchronously: a 0 s wait runs on
//   the next frame's Update.
// - When(owner, cond, f): cond is evaluated once per frame, from the next
//   frame on; f runs on the first evaluation that returns true. A condition
//   that never holds keeps the call pending for as long as its owner lives.
// - Calls made while Update runs (from an action or a condition) are checked
//   from the next frame on. An action may start new calls, cancel calls or
//   destroy its owner: the remaining calls of that owner are then dropped.
// - Among themselves, calls of one frame run in the order they were made.
#include <cstdint>
#include <functional>

namespace engine {

class Component;

class Deferred {
 public:
  using Id = uint64_t;  // 0 is never a valid id

  static Id After(Component* owner, float seconds, std::function<void()> action);
  static Id When(Component* owner, std::function<bool()> condition, std::function<void()> action);
  // Drops one pending call; unknown or finished ids are ignored.
  static void Cancel(Id id);
  static void CancelAll(const Component* owner);
  static void Update();

  static bool IsPending(Id id);
  // Pending calls of an owner (all owners when null).
  static size_t PendingCount(const Component* owner = nullptr);
  // Game seconds until the nearest time wait is due (0 for a 0 s wait, or
  // for a call whose owner is gone, to drop it), infinity with none; and
  // whether a condition waits to be asked. The app sleeps on them at rest.
  static double NextDue();
  static bool Polling();
  // Drops every call (tests and tear-down).
  static void Clear();
};

}  // namespace engine
