/*
 * Plays values along a timeline, with delay, loops, easing and callbacks. Advance takes a frame
 * step, uses up the delay and passes a time to Seek; RenderAt turns that time into a loop and an
 * eased position, and the subclass's Render shows it. A Sequence is itself a tween whose Render
 * moves its items, seeking and finishing each child directly instead of advancing it. Setters and
 * callbacks can run user code that kills the tween, so m_dead is checked again after such steps.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/View.h"

namespace engine {
namespace {
// Frame steps are floats: a timeline reached within this many seconds counts
// as reached, so 60 steps of 1/60 s end a 1 s tween on the 60th frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// [SECTION] Settings
TweenPtr Tween::SetEase(Ease ease) {
  m_ease = ease;
  return shared_from_this();
}
TweenPtr Tween::SetDelay(float seconds) {
  m_delay = m_delayLeft = seconds > 0 ? seconds : 0;
  return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  m_loops = loops < 0 ? -1 : std::max(loops, 1);
  m_loopType = type;
  return shared_from_this();
}
TweenPtr Tween::SetRelative(bool relative) {
  m_relative = relative;
  return shared_from_this();
}
TweenPtr Tween::SetTarget(const Object* target) {
  m_key = target;
  auto* component = dynamic_cast<const Component*>(target);
  m_viewKey = component ? static_cast<const Object*>(component->GetView()) : nullptr;
  // Tells a tween without a target, which counts as alive, from one whose target has been
  // destroyed.
  m_hasLife = target != nullptr;
  m_life = const_cast<Object*>(target);
  return shared_from_this();
}
// A plain key only identifies the tween; it has no lifetime to watch, so TargetAlive stays true.
TweenPtr Tween::SetTarget(const void* key) {
  m_key = key;
  m_viewKey = nullptr;
  m_hasLife = false;
  m_life.Reset();
  return shared_from_this();
}
TweenPtr Tween::SetChannel(TweenChannel channel) {
  m_channel = channel;
  return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> callback) {
  m_onComplete = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> callback) {
  m_onUpdate = std::move(callback);
  return shared_from_this();
}

// [SECTION] Playing
bool Tween::TargetAlive() const { return !m_hasLife || m_life.Get() != nullptr; }

// Dropping the callbacks frees what they captured, which may include a shared pointer back to this
// tween.
void Tween::Release() {
  m_onComplete = nullptr;
  m_onUpdate = nullptr;
}

// The delay is not included: 0.5 s played 3 times gives 1.5.
double Tween::TotalDuration() const {
  if (m_loops < 0) return std::numeric_limits<double>::infinity();
  return double(m_duration) * m_loops;
}

// Needs a duration above 0, since it divides by it; Seek handles zero-length tweens itself. With
// 0.5 s loops, t = 0.7 is loop 1 at position 0.4, and a yoyo turns that into 0.6.
void Tween::RenderAt(double t) {
  const double total = TotalDuration();
  const double d = m_duration;
  // At the very end the division would name a loop past the last one: 1.5 / 0.5 is 3, while the
  // last of three loops is 2.
  long loop = t >= total ? m_loops - 1 : long(std::floor(t / d));
  if (loop < m_loop) m_loop = loop;  // sought backwards (a sequence rewinding)
  // Show the end of every loop passed over, so restart loops of a sequence
  // play their callbacks and inner tweens out before they begin again.
  while (m_loop < loop) {
    bool fwd = !(m_loopType == LoopType::Yoyo && (m_loop & 1));
    Render(fwd ? 1.0f : 0.0f, fwd);
    if (m_dead) return;
    ++m_loop;
    if (m_loopType == LoopType::Restart) OnLoopRestart();
    if (m_dead) return;
  }
  double local = t >= total ? d : t - double(loop) * d;
  bool fwd = !(m_loopType == LoopType::Yoyo && (loop & 1));
  float pos = float(std::clamp(local / d, 0.0, 1.0));
  // Flipped before easing, so the way back retraces the same curve.
  if (!fwd) pos = 1 - pos;
  Render(Easing::Evaluate(m_ease, pos), fwd);
}

void Tween::Seek(double t) {
  t = std::clamp(t, 0.0, TotalDuration());
  // Startup waits for the first Seek, which Advance makes only once the delay is over.
  if (!m_started) {
    m_started = true;
    Startup();
    if (m_dead) return;
  }
  m_elapsed = t;
  if (m_duration <= 0) {
    Render(1.0f, true);
    return;
  }
  RenderAt(t);
}

void Tween::Finish() {
  if (m_completed) return;
  m_completed = true;
  // Runs a copy, so the callback stays alive even if it replaces or releases m_onComplete.
  if (auto cb = m_onComplete) cb();
}

void Tween::Advance(float dt) {
  if (m_dead) return;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft > 0) return;
    // The part of the step beyond the delay is played: 0.01 s left and a 0.016 s step give 0.006
    // s.
    dt = -m_delayLeft;
    m_delayLeft = 0;
  }
  double t = m_elapsed + dt;
  // Snapped to the exact total, so the last render shows the end and the comparison below holds.
  if (t + kTimeEpsilon >= TotalDuration()) t = TotalDuration();
  Seek(t);
  if (m_dead) return;
  if (auto cb = m_onUpdate) {
    cb();
    if (m_dead) return;
  }
  if (t >= TotalDuration()) {
    // Set before the callback, so a Kill from inside it does nothing.
    m_dead = true;
    Finish();
  }
}

// Completing shows the end value and calls onComplete, but not onUpdate. With the target gone
// there is nothing to write to, so it becomes a plain stop.
void Tween::Kill(bool complete) {
  if (m_dead) return;
  if (!complete || !TargetAlive()) {
    m_dead = true;
    return;
  }
  m_delayLeft = 0;
  if (m_loops < 0) {
    // Looping for ever: complete the loop in progress.
    if (!m_started) Seek(0);
    if (m_dead) return;
    // A yoyo loop on its way back ends at the start value, so it completes there.
    bool fwd = !(m_loopType == LoopType::Yoyo && (m_loop & 1));
    if (m_duration > 0) Render(Easing::Evaluate(m_ease, fwd ? 1.0f : 0.0f), fwd);
  } else {
    Seek(TotalDuration());
  }
  if (m_dead) return;
  m_dead = true;
  Finish();
}

// [SECTION] Punch
PunchTween::PunchTween(Getter get, Setter set, Vec3 punch, float duration, int vibrato, float elasticity)
    : Tween(duration, Ease::Linear),
      m_get(std::move(get)),
      m_set(std::move(set)),
      m_punch(punch),
      m_vibrato(std::max(vibrato, 1)),
      m_elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

// With vibrato 2 and elasticity 0.4, t = 0.25 gives 0.75, and t = 0.75 gives -0.25 scaled to -0.1.
// Both ends are exactly 0, so the value finishes at rest.
float PunchTween::Shape(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  // A sine of `vibrato` half-waves under a linear decay; the swings past the
  // rest value are scaled by the elasticity.
  float s = std::sin(float(std::max(vibrato, 1)) * kPi * t) * (1 - t);
  return s < 0 ? s * std::clamp(elasticity, 0.0f, 1.0f) : s;
}

// Offsets the stored rest value instead of the current one, so frames do not add up.
void PunchTween::Render(float e, bool) {
  m_set(m_rest + m_punch * Shape(e, m_vibrato, m_elasticity));
}

// Render must not be called after this, as the setter is empty.
void PunchTween::Release() {
  Tween::Release();
  m_get = nullptr;
  m_set = nullptr;
}

// [SECTION] Sequence
bool Sequence::Add(float at, TweenPtr tween, std::function<void()> callback) {
  if (m_started) {
    Log::Error("[Sequence] items cannot be added once the sequence has started.");
    return false;
  }
  Item item;
  item.at = std::max(at, 0.0f);
  if (tween) {
    if (tween.get() == this || tween->m_nested || tween->m_started || tween->m_dead) {
      Log::Error("[Sequence] a tween that is running, finished or in another sequence cannot be added.");
      return false;
    }
    // An endless child would give the sequence an infinite duration.
    if (tween->m_loops < 0) {
      Log::Warning("[Sequence] an endless tween inside a sequence plays once.");
      tween->m_loops = 1;
    }
    tween->m_nested = true;
    // The tween's own delay shifts it on the timeline.
    item.at += tween->m_delay;
    // Cleared because the delay is now part of the item's position: a 2 s tween with a 0.5 s delay
    // added at 1 starts at 1.5 and ends at 3.5.
    tween->m_delay = tween->m_delayLeft = 0;
    item.tween = std::move(tween);
    m_duration = std::max<float>(m_duration, item.at + float(item.tween->TotalDuration()));
  } else {
    item.callback = std::move(callback);
    m_duration = std::max(m_duration, item.at);
  }
  m_lastStart = item.at;
  // Inserting after equal times keeps items that share a start in the order they were added, and
  // MoveTo relies on the sorting to stop early.
  auto pos = std::upper_bound(m_items.begin(), m_items.end(), item.at,
                              [](float a, const Item& it) { return a < it.at; });
  m_items.insert(pos, std::move(item));
  return true;
}

SequencePtr Sequence::Append(TweenPtr tween) {
  Add(m_duration, std::move(tween), nullptr);
  return std::static_pointer_cast<Sequence>(shared_from_this());
}
// Starts with the item added last, after that item's own delay, or at the end of an interval just
// appended.
SequencePtr Sequence::Join(TweenPtr tween) {
  Add(m_lastStart, std::move(tween), nullptr);
  return std::static_pointer_cast<Sequence>(shared_from_this());
}
SequencePtr Sequence::Insert(float at, TweenPtr tween) {
  Add(at, std::move(tween), nullptr);
  return std::static_pointer_cast<Sequence>(shared_from_this());
}
// An interval is only extra duration, with no item: after a 1 s tween and 0.5 s of interval, the
// next Append starts at 1.5.
SequencePtr Sequence::AppendInterval(float seconds) {
  if (m_started)
    Log::Error("[Sequence] items cannot be added once the sequence has started.");
  else
    m_duration += std::max(seconds, 0.0f);
  m_lastStart = m_duration;
  return std::static_pointer_cast<Sequence>(shared_from_this());
}
SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
  Add(m_duration, nullptr, std::move(callback));
  return std::static_pointer_cast<Sequence>(shared_from_this());
}
SequencePtr Sequence::InsertCallback(float at, std::function<void()> callback) {
  Add(at, nullptr, std::move(callback));
  return std::static_pointer_cast<Sequence>(shared_from_this());
}

// One lost target ends the whole sequence, except that of a child which was itself killed.
bool Sequence::TargetAlive() const {
  if (!Tween::TargetAlive()) return false;
  for (const Item& it : m_items)
    if (it.tween && !it.tween->m_dead && !it.tween->TargetAlive()) return false;
  return true;
}

// The clamp keeps eases that overshoot, such as Back, inside the timeline.
void Sequence::Render(float e, bool) { MoveTo(double(std::clamp(e, 0.0f, 1.0f)) * m_duration); }

// Forward play starts, seeks and finishes the items reached so far; going back only shows earlier
// values. An unchanged time counts as forward.
void Sequence::MoveTo(double time) {
  if (time >= m_time) {
    m_time = time;
    for (size_t i = 0; i < m_items.size(); ++i) {
      Item& it = m_items[i];
      if (it.at > time + kTimeEpsilon) break;
      if (it.fired) continue;
      if (it.callback) {
        // Marked before the call, so the callback runs once per pass.
        it.fired = true;
        auto cb = it.callback;
        cb();
        if (m_dead) return;
        continue;
      }
      Tween& tw = *it.tween;
      if (tw.m_dead) continue;
      if (!tw.TargetAlive()) {  // e.g. destroyed by an earlier callback of this frame
        m_dead = true;
        return;
      }
      const double local = time - it.at, total = tw.TotalDuration();
      // A child within the tolerance of its end is sent exactly there: 0.499995 of 0.5 becomes
      // 0.5. A slightly negative local time is clamped by Seek.
      tw.Seek(local + kTimeEpsilon >= total ? total : local);
      if (m_dead) return;
      if (local + kTimeEpsilon >= total) {
        it.fired = true;
        // Finish reports completion without marking the child dead, so a later loop can play it
        // again.
        tw.Finish();
        if (m_dead) return;
      }
    }
    return;
  }
  // Backwards (a yoyo loop or a rewind): show earlier values, no callbacks;
  // what is passed back over may fire again when play goes forward.
  m_time = time;
  // Walked from last to first, so where two tweens drive the same value, the earlier one writes
  // last and its value shows.
  for (size_t i = m_items.size(); i-- > 0;) {
    Item& it = m_items[i];
    if (it.callback) {
      if (it.at > time) it.fired = false;
      continue;
    }
    Tween& tw = *it.tween;
    // A child that has not started is left alone, since Seek would run its Startup too soon.
    if (tw.m_dead || !tw.m_started) continue;
    if (!tw.TargetAlive()) {
      m_dead = true;
      return;
    }
    const double local = std::max(time - it.at, 0.0), total = tw.TotalDuration();
    tw.Seek(std::min(local, total));
    if (m_dead) return;
    if (local < total) {
      // Going back to before its end makes the child due again, and its onComplete may fire once
      // more.
      it.fired = false;
      tw.m_completed = false;
    }
  }
}

// Rewinds the values first, then makes every item due again. MoveTo alone would leave callbacks at
// time 0 and zero-length tweens marked as fired.
void Sequence::OnLoopRestart() {
  MoveTo(0);
  if (m_dead) return;
  for (Item& it : m_items) {
    it.fired = false;
    if (it.tween) it.tween->m_completed = false;
  }
  // Below 0, so the next MoveTo counts as forward even at time 0.
  m_time = -1;
}

void Sequence::Release() {
  Tween::Release();
  for (Item& it : m_items) {
    // Children may still be held elsewhere, so clearing the list alone would not free their
    // callbacks.
    if (it.tween) it.tween->Release();
    it.callback = nullptr;
  }
  m_items.clear();
}

}  // namespace engine
