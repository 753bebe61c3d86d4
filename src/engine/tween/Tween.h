#pragma once
// Tweens: a value driven from its present value to an end value over a
// duration with an easing curve, and sequences that compose tweens on a
// timeline. Create them with the builders of Tweens.h; the tween system
// (Tweens::Update, once per frame) advances every live tween.
//
// - Ownership: the tween system holds each running tween; callers keep a
//   TweenPtr (shared) if they want to kill or complete it later. A finished
//   or killed tween stays valid to call (every operation is then a no-op).
// - Start values are read when a tween first runs (after its delay, or when
//   a sequence reaches it), not when it is built.
// - Targets: a tween may name a target (a View or any other Object, or any
//   object's address as a plain key). Tweens::Kill(target) stops them all;
//   killing a view also stops the tweens of its components (its opacity
//   group, its image colour).
//   When an Object target is destroyed its tweens stop silently: no more
//   values, no callbacks. A sequence stops the same way when any of its
//   tweens' targets is gone.
// - Kill() only marks; the system sweeps after the frame's update, so
//   killing (or starting) tweens from a callback is safe.
// - Loops: SetLoops(n, Restart | Yoyo); n = -1 loops for ever. OnComplete runs
//   once, after the last loop.
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Easing.h"

namespace engine {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType { Restart, Yoyo };

// What a tween drives, so that one kind can be stopped on a target while the
// others run on (a press stops the scale tweens of a button, not its moves).
enum class TweenChannel { Any, Position, AnchoredPosition, Anchors, Size, Scale, Rotation, Color, Alpha };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  // [SECTION] Settings (before the tween starts; each returns the tween)
  TweenPtr SetEase(Ease ease);
  TweenPtr SetDelay(float seconds);
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value.
  TweenPtr SetRelative(bool relative = true);
  TweenPtr SetTarget(const Object* target);  // keyed and bound to its life
  TweenPtr SetTarget(const void* key);       // keyed only
  TweenPtr SetChannel(TweenChannel channel);
  TweenPtr OnComplete(std::function<void()> callback);
  TweenPtr OnUpdate(std::function<void()> callback);

  // [SECTION] Control
  // Stops the tween; with complete, first jumps to its end (end values,
  // inner callbacks and OnComplete run) as if it had played out.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const { return !m_dead; }
  // One loop, without delay.
  float Duration() const { return m_duration; }
  Ease GetEase() const { return m_ease; }
  const void* TargetKey() const { return m_key; }
  TweenChannel Channel() const { return m_channel; }
  // Seconds played (without delay, over all loops).
  double Elapsed() const { return m_elapsed; }

 protected:
  Tween(float duration, Ease ease) : m_duration(duration > 0 ? duration : 0), m_ease(ease) {}
  // Reads start values; called once, right before the first Render.
  virtual void Startup() {}
  // Shows the state at eased fraction e of one loop; forward is the
  // direction of play (false while a yoyo runs back).
  virtual void Render(float e, bool forward) = 0;
  // A restart loop begins again from the start.
  virtual void OnLoopRestart() {}
  // True while the target (if any) lives.
  virtual bool TargetAlive() const;
  // Drops callbacks and accessors (breaks cycles once the tween is done).
  virtual void Release();

  float m_duration;
  Ease m_ease;
  bool m_relative = false;

 private:
  friend class Tweens;
  friend class Sequence;
  double TotalDuration() const;  // all loops; infinite when looping for ever
  // Moves to total played time t (clamped to the total duration).
  void Seek(double t);
  void RenderAt(double t);
  // Top level: advances by dt, handling the delay; ends the tween when done.
  void Advance(float dt);
  void Finish();  // end reached: OnComplete once, then dead

  float m_delay = 0;
  float m_delayLeft = 0;
  int m_loops = 1;
  LoopType m_loopType = LoopType::Restart;
  double m_elapsed = 0;
  long m_loop = 0;          // loop shown last
  bool m_started = false;   // Startup ran
  bool m_completed = false; // OnComplete ran (reset when a sequence restarts it)
  bool m_dead = false;
  bool m_nested = false;    // owned by a sequence
  const void* m_key = nullptr;
  const void* m_viewKey = nullptr;  // the view of a component target
  TweenChannel m_channel = TweenChannel::Any;
  bool m_hasLife = false;
  Handle<Object> m_life;
  std::function<void()> m_onComplete;
  std::function<void()> m_onUpdate;
};

// [SECTION] Value tweens
namespace tween_detail {
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
inline Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace tween_detail

// How a rotation tween turns. Fast: each axis the shortest way (350 -> 10
// turns +20); a half turn keeps the sign asked for (0 -> -180 turns
// clockwise). FastBeyond360: straight from start to end angle, so
// 0 -> 720 is two full turns.
enum class RotateMode { Fast, FastBeyond360 };

template <class T>
class Tweener : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  Tweener(Getter get, Setter set, T end, float duration)
      : Tween(duration, kDefaultEase), m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

  // The end value is read when the tween starts (e.g. a moving target).
  std::shared_ptr<Tweener> SetEndFrom(std::function<T()> end) {
    m_endFrom = std::move(end);
    return std::static_pointer_cast<Tweener>(shared_from_this());
  }
  // Rotation tweens: wrap each axis the shortest way (see RotateMode).
  std::shared_ptr<Tweener> SetShortestAngles(bool shortest) {
    m_shortest = shortest;
    return std::static_pointer_cast<Tweener>(shared_from_this());
  }
  T StartValue() const { return m_start; }
  T EndValue() const { return m_to; }

 protected:
  void Startup() override {
    m_start = m_get();
    T end = m_endFrom ? m_endFrom() : m_end;
    m_to = m_relative ? tween_detail::Add(m_start, end) : end;
    m_exact = m_to;
    if constexpr (std::is_same_v<T, Vec3> || std::is_same_v<T, float>)
      if (m_shortest) m_to = WrapFrom(m_start, m_to);
  }
  void Render(float e, bool) override {
    // At the very end show the end value asked for (not its wrapped twin).
    m_set(e == 1.0f ? m_exact : tween_detail::Lerp(m_start, m_to, e));
  }
  void Release() override {
    Tween::Release();
    m_get = nullptr;
    m_set = nullptr;
    m_endFrom = nullptr;
  }

 private:
  static float WrapAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
  }
  static float WrapFrom(float from, float to) { return WrapAngle(from, to); }
  static Vec3 WrapFrom(Vec3 from, Vec3 to) {
    return {WrapAngle(from.x, to.x), WrapAngle(from.y, to.y), WrapAngle(from.z, to.z)};
  }

  Getter m_get;
  Setter m_set;
  T m_end;
  std::function<T()> m_endFrom;
  T m_start{};
  T m_to{};
  T m_exact{};
  bool m_shortest = false;
};

// A punch: the value is kicked by `punch` and springs back to where it was,
// oscillating `vibrato` times; elasticity 0..1 is how far it swings back past
// the rest value (0: never past it). Ends exactly at the rest value.
class PunchTween : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;
  PunchTween(Getter get, Setter set, Vec3 punch, float duration, int vibrato, float elasticity);
  // Offset factor (times punch) at fraction t: exposed for tests.
  static float Shape(float t, int vibrato, float elasticity);

 protected:
  void Startup() override { m_rest = m_get(); }
  void Render(float e, bool) override;
  void Release() override;

 private:
  Getter m_get;
  Setter m_set;
  Vec3 m_punch;
  int m_vibrato;
  float m_elasticity;
  Vec3 m_rest;
};

// [SECTION] Sequences
// A timeline of tweens and callbacks:
// - Append(t): t starts when everything before it has ended;
// - Join(t): t starts with the last appended or inserted item;
// - Insert(at, t): t starts at `at` seconds;
// - AppendInterval(s): an empty stretch; AppendCallback(f), InsertCallback(at, f).
// Items keep their own ease; the sequence's ease (Linear by default) warps
// the whole timeline. Build it fully before it first runs. Callbacks and the
// OnComplete of inner tweens run when play passes them going forward; they
// run again on each restart loop. Killing the sequence from one of them
// stops it at once.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0, Ease::Linear) {}
  SequencePtr Append(TweenPtr tween);
  SequencePtr Join(TweenPtr tween);
  SequencePtr Insert(float at, TweenPtr tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr AppendCallback(std::function<void()> callback);
  SequencePtr InsertCallback(float at, std::function<void()> callback);

 protected:
  void Startup() override {}
  void Render(float e, bool forward) override;
  void OnLoopRestart() override;
  bool TargetAlive() const override;
  void Release() override;

 private:
  struct Item {
    float at = 0;
    TweenPtr tween;                   // or
    std::function<void()> callback;   // a callback item
    bool fired = false;               // callback ran / tween reached its end in this pass
  };
  bool Add(float at, TweenPtr tween, std::function<void()> callback);
  void MoveTo(double time);
  std::vector<Item> m_items;  // kept sorted by `at` (stable)
  float m_lastStart = 0;      // start of the last appended or inserted item
  double m_time = -1;         // timeline position shown last; -1 before the first Render
};

}  // namespace engine
