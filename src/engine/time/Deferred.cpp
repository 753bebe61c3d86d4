/*
 * Keeps one program-wide list of waiting calls and runs those that are due from Update. New calls
 * go to the main list, or to a side list while Update is walking the main one. Cancelling only
 * marks a call dead; Update erases the dead ones after its loop and then takes in the side list.
 * This keeps positions and references valid while actions and conditions run.
 */
#include "engine/time/Deferred.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/View.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Tolerance for float frame steps adding up to a hair below the wait.
constexpr double kTimeEpsilon = 1e-5;

struct Call {
  Deferred::Id id = 0;
  Handle<Component> owner;
  const Component* ownerKey = nullptr;  // identity for CancelAll, never dereferenced
  double start = 0;
  uint64_t startFrame = 0;
  float seconds = 0;
  std::function<bool()> condition;  // empty for a time wait
  std::function<void()> action;
  bool dead = false;
};

struct State {
  std::vector<Call> calls;
  std::vector<Call> added;  // made while Update runs
  bool updating = false;
  Deferred::Id nextId = 1;
};

State& S() {
  static State s;
  return s;
}

Deferred::Id Add(Component* owner, float seconds, std::function<bool()> condition, std::function<void()> action) {
  State& s = S();
  if (!owner) {
    Log::Error("[Deferred] a deferred call needs an owner component; the call is dropped.");
    return 0;
  }
  Call c;
  c.id = s.nextId++;
  c.owner = owner;
  c.ownerKey = owner;
  c.start = Time::Now();
  c.startFrame = Time::FrameCount();
  // Negative and NaN waits become 0.
  c.seconds = seconds > 0 ? seconds : 0;
  c.condition = std::move(condition);
  c.action = std::move(action);
  Deferred::Id id = c.id;
  (s.updating ? s.added : s.calls).push_back(std::move(c));
  return id;
}

// The view is checked as well as the component, since hiding any ancestor also ends the call.
bool OwnerLives(const Call& c) {
  Component* owner = c.owner.Get();
  if (!owner || owner->IsDestroyPending()) return false;
  View* view = owner->GetView();
  return view && !view->IsDestroyPending() && view->ActiveInHierarchy();
}

// Visits both lists, so a call made during Update can be cancelled or counted in that same Update.
// The function passed in must not add calls, as that could move the vector being walked.
template <class F>
void ForEachPending(F&& f) {
  State& s = S();
  for (auto& c : s.calls)
    if (!c.dead) f(c);
  for (auto& c : s.added)
    if (!c.dead) f(c);
}

}  // namespace

Deferred::Id Deferred::After(Component* owner, float seconds, std::function<void()> action) {
  return Add(owner, seconds, nullptr, std::move(action));
}

Deferred::Id Deferred::When(Component* owner, std::function<bool()> condition, std::function<void()> action) {
  // Add reads an empty condition as a time wait, so without this check the action would run on the
  // next frame.
  if (!condition) {
    Log::Error("[Deferred.When] empty condition; the call is dropped.");
    return 0;
  }
  return Add(owner, 0, std::move(condition), std::move(action));
}

void Deferred::Cancel(Id id) {
  ForEachPending([&](Call& c) {
    if (c.id == id) c.dead = true;
  });
}

void Deferred::CancelAll(const Component* owner) {
  ForEachPending([&](Call& c) {
    if (c.ownerKey == owner) c.dead = true;
  });
}

// A call is no longer pending once its own action runs, but one whose owner has gone still counts
// until Update drops it.
bool Deferred::IsPending(Id id) {
  bool found = false;
  ForEachPending([&](Call& c) { found = found || c.id == id; });
  return found;
}

size_t Deferred::PendingCount(const Component* owner) {
  size_t n = 0;
  ForEachPending([&](Call& c) { n += (!owner || c.ownerKey == owner) ? 1 : 0; });
  return n;
}

// A 0.5 s wait made at 2.0 gives about 0.3 at time 2.2. Conditions add nothing here because their
// moment cannot be foreseen; Polling reports them.
double Deferred::NextDue() {
  const double now = Time::Now();
  double due = std::numeric_limits<double>::infinity();
  ForEachPending([&](Call& c) {
    if (!OwnerLives(c))
      due = 0;
    else if (!c.condition)
      due = std::min(due, std::max(0.0, c.start + c.seconds - kTimeEpsilon - now));
  });
  return due;
}

bool Deferred::Polling() {
  bool polling = false;
  ForEachPending([&](Call& c) { polling = polling || bool(c.condition); });
  return polling;
}

void Deferred::Clear() {
  State& s = S();
  // Update may be inside an action or condition here, so the lists must keep their contents;
  // Update erases the marked calls when its loop ends.
  if (s.updating) {
    ForEachPending([](Call& c) { c.dead = true; });
    return;
  }
  s.calls.clear();
  s.added.clear();
}

void Deferred::Update() {
  State& s = S();
  if (s.updating) {
    Log::Warning("[Deferred.Update] called from inside a deferred call; ignored.");
    return;
  }
  s.updating = true;
  const double now = Time::Now();
  const uint64_t frame = Time::FrameCount();
  // Index loop: actions append to `added`, never to `calls`, so the vector
  // does not move under us.
  for (size_t i = 0; i < s.calls.size(); ++i) {
    Call& c = s.calls[i];
    if (c.dead) continue;
    if (!OwnerLives(c)) {
      c.dead = true;
      continue;
    }
    if (frame <= c.startFrame) continue;  // made this frame: never synchronously
    bool over = c.condition ? c.condition() : (now - c.start + kTimeEpsilon >= c.seconds);
    // The condition may have cancelled this call or destroyed its owner.
    if (!over || s.calls[i].dead || !OwnerLives(s.calls[i])) continue;
    Call& ready = s.calls[i];
    // Marked dead and moved out before it runs, so the action cannot be started twice and its
    // captures are freed right after it.
    ready.dead = true;
    auto action = std::move(ready.action);
    if (action) action();
  }
  s.updating = false;
  std::erase_if(s.calls, [](const Call& c) { return c.dead; });
  // Appended behind the surviving older calls, which keeps the order in which calls were made.
  for (auto& c : s.added)
    if (!c.dead) s.calls.push_back(std::move(c));
  s.added.clear();
}

}  // namespace engine
