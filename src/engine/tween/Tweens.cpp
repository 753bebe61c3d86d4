/*
 * Holds the running top-level tweens, steps them once per frame and builds the usual tweens for
 * views and graphics. A view or graphic builder makes a tween from a getter and a setter, gives it
 * a target and a channel, and hands it to Play. Update then advances the listed tweens, sweeps out
 * the dead and nested ones, and only after that takes in those started meanwhile. The kill and
 * query calls walk both lists and skip dead or nested entries, so a tween started or killed in a
 * callback counts correctly at once.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/scene/View.h"

namespace engine {
namespace {

// Shared by all the functions below without a lock, so they must be called from one thread.
struct State {
  std::vector<TweenPtr> list;
  std::vector<TweenPtr> added;  // started while Update runs
  bool updating = false;
};

// Built on first use, so a tween may be started even while other globals are being initialised.
State& S() {
  static State s;
  return s;
}

}  // namespace

// [SECTION] Frame update and control
void Tweens::Play(const TweenPtr& tween) {
  // Play a tween only once: nothing looks for an existing entry, and a second one would be
  // advanced again in the same frame.
  if (!tween) return;
  State& s = S();
  (s.updating ? s.added : s.list).push_back(tween);
}

void Tweens::Update(float dt) {
  State& s = S();
  if (s.updating) return;  // re-entered from a callback: ignore
  s.updating = true;
  for (size_t i = 0; i < s.list.size(); ++i) {
    TweenPtr t = s.list[i];  // keeps it alive through its callbacks
    // A callback earlier in this pass may have killed this tween or put it into a sequence;
    // advancing it here as well would play it twice.
    if (t->m_dead || t->m_nested) continue;
    if (!t->TargetAlive()) {
      // Marked directly rather than through Kill or Advance, so no callback runs for a target that
      // is gone.
      t->m_dead = true;
      continue;
    }
    t->Advance(dt);
  }
  s.updating = false;
  // Sweep: finished tweens let go of their callbacks (which may hold the
  // tween itself); nested ones now belong to their sequence.
  std::erase_if(s.list, [](const TweenPtr& t) {
    if (t->m_dead) t->Release();
    return t->m_dead || t->m_nested;
  });
  // A tween killed while still waiting here moves over dead; the next update skips it and its
  // sweep releases it.
  for (auto& t : s.added)
    if (!t->m_nested) s.list.push_back(std::move(t));
  s.added.clear();
}

int Tweens::Kill(const Object* target, bool complete) {
  return Kill(target, TweenChannel::Any, complete);
}

int Tweens::Kill(const void* key, bool complete) {
  // Tweens without a target have a null key, so a null argument would match all of them.
  if (!key) return 0;
  State& s = S();
  // Collect first: completing runs callbacks that may start tweens.
  std::vector<TweenPtr> hits;
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v)
      if (!t->m_dead && !t->m_nested && (t->m_key == key || t->m_viewKey == key)) hits.push_back(t);
  // The count is of the tweens found above; a callback run by one kill may already have ended a
  // later hit, whose own Kill then does nothing.
  for (auto& t : hits) t->Kill(complete);
  return int(hits.size());
}

int Tweens::Kill(const Object* target, TweenChannel channel, bool complete) {
  if (!target) return 0;
  const void* key = target;
  State& s = S();
  std::vector<TweenPtr> hits;
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v)
      if (!t->m_dead && !t->m_nested && (t->m_key == key || t->m_viewKey == key) &&
          (channel == TweenChannel::Any || t->m_channel == channel))
        hits.push_back(t);
  for (auto& t : hits) t->Kill(complete);
  return int(hits.size());
}

void Tweens::KillAll(bool complete) {
  State& s = S();
  // Tweens started by completion callbacks are not in this snapshot and go on running.
  std::vector<TweenPtr> hits;
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v)
      if (!t->m_dead && !t->m_nested) hits.push_back(t);
  for (auto& t : hits) t->Kill(complete);
}

bool Tweens::IsTweening(const Object* target) { return IsTweening(static_cast<const void*>(target)); }

// Also asks whether the target lives, since a tween whose target was destroyed stays listed until
// the next update. ActiveCount does not ask and still counts it.
bool Tweens::IsTweening(const void* key) {
  State& s = S();
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v)
      if (!t->m_dead && !t->m_nested && (t->m_key == key || t->m_viewKey == key) && t->TargetAlive()) return true;
  return false;
}

size_t Tweens::ActiveCount() {
  State& s = S();
  size_t n = 0;
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v) n += (!t->m_dead && !t->m_nested) ? 1 : 0;
  return n;
}

bool Tweens::Moving() {
  State& s = S();
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v) {
      if (t->m_dead || t->m_nested) continue;
      // A finite tween has an end to reach even when hidden, and one not bound to an object's life
      // has no view to ask.
      if (t->m_loops >= 0 || !t->m_hasLife) return true;
      const Object* target = t->m_life.Get();
      if (!target) return true;  // the next update drops it
      const View* view = dynamic_cast<const View*>(target);
      if (!view)
        if (auto* c = dynamic_cast<const Component*>(target)) view = c->GetView();
      // A target that is neither a view nor a component with one can't be judged hidden, so it
      // counts as moving.
      if (!view || view->ActiveInHierarchy()) return true;
    }
  return false;
}

// Sets the flag instead of calling Kill, so nothing completes. Marking comes first so that an
// update in progress skips the rest of its list.
void Tweens::Clear() {
  State& s = S();
  for (auto* v : {&s.list, &s.added})
    for (auto& t : *v) t->m_dead = true;
  if (s.updating) return;  // the sweep after the update removes them
  for (auto* v : {&s.list, &s.added}) {
    // Callers may still hold these tweens; releasing them frees what their callbacks captured.
    for (auto& t : *v) t->Release();
    v->clear();
  }
}

// [SECTION] Builders
namespace {

template <class T>
TweenerPtr<T> ViewTween(View* view, TweenChannel channel, std::function<T()> get, std::function<void(T)> set, T end,
                        float duration) {
  auto t = std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration);
  // The cast selects the SetTarget that binds to the object's life, not the one that takes a plain
  // key.
  t->SetTarget(static_cast<const Object*>(view));
  t->SetChannel(channel);
  Tweens::Play(t);
  return t;
}

TweenPtr Punch(View* view, TweenChannel channel, PunchTween::Getter get, PunchTween::Setter set, Vec3 punch, float duration, int vibrato,
               float elasticity) {
  auto t = std::make_shared<PunchTween>(std::move(get), std::move(set), punch, duration, vibrato, elasticity);
  t->SetTarget(static_cast<const Object*>(view));
  t->SetChannel(channel);
  Tweens::Play(t);
  return t;
}

// Getters and setters capture the raw view: the tween system checks the
// target's life before every call.
}  // namespace

// Already playing when returned, so add its items before the next update.
SequencePtr Tweens::NewSequence() {
  auto s = std::make_shared<Sequence>();
  Play(s);
  return s;
}

// A sequence holding only an empty stretch, so it has a duration but drives no value.
TweenPtr Tweens::Interval(float seconds) {
  auto s = std::make_shared<Sequence>();
  s->AppendInterval(seconds);
  Play(s);
  return s;
}

TweenerPtr<Vec3> Tweens::Move(View* v, Vec3 p, float d) {
  return ViewTween<Vec3>(v, TweenChannel::Position, [v] { return v->WorldPosition(); }, [v](Vec3 x) { v->SetWorldPosition(x); }, p, d);
}
TweenerPtr<float> Tweens::MoveX(View* v, float x, float d) {
  return ViewTween<float>(
      v, TweenChannel::Position, [v] { return v->WorldPosition().x; },
      [v](float a) {
        // Reads the whole position afresh at each step, so MoveX and MoveY can run together.
        // Halfway from (0, 0) to x 10 and y 20 with linear easing, MoveX writes (5, 0), then MoveY
        // reads that and writes (5, 10).
        Vec3 p = v->WorldPosition();
        p.x = a;
        v->SetWorldPosition(p);
      },
      x, d);
}
TweenerPtr<float> Tweens::MoveY(View* v, float y, float d) {
  return ViewTween<float>(
      v, TweenChannel::Position, [v] { return v->WorldPosition().y; },
      [v](float a) {
        Vec3 p = v->WorldPosition();
        p.y = a;
        v->SetWorldPosition(p);
      },
      y, d);
}
TweenerPtr<Vec2> Tweens::AnchorPos(View* v, Vec2 p, float d) {
  return ViewTween<Vec2>(v, TweenChannel::AnchoredPosition, [v] { return v->Rect().anchoredPosition; },
                         [v](Vec2 x) { v->Rect().anchoredPosition = x; }, p, d);
}
TweenerPtr<float> Tweens::AnchorPosX(View* v, float x, float d) {
  return ViewTween<float>(v, TweenChannel::AnchoredPosition, [v] { return v->Rect().anchoredPosition.x; },
                          [v](float a) { v->Rect().anchoredPosition.x = a; }, x, d);
}
TweenerPtr<float> Tweens::AnchorPosY(View* v, float y, float d) {
  return ViewTween<float>(v, TweenChannel::AnchoredPosition, [v] { return v->Rect().anchoredPosition.y; },
                          [v](float a) { v->Rect().anchoredPosition.y = a; }, y, d);
}
TweenerPtr<Vec2> Tweens::AnchorMin(View* v, Vec2 a, float d) {
  return ViewTween<Vec2>(v, TweenChannel::Anchors, [v] { return v->Rect().anchorMin; }, [v](Vec2 x) { v->Rect().anchorMin = x; }, a, d);
}
TweenerPtr<Vec2> Tweens::AnchorMax(View* v, Vec2 a, float d) {
  return ViewTween<Vec2>(v, TweenChannel::Anchors, [v] { return v->Rect().anchorMax; }, [v](Vec2 x) { v->Rect().anchorMax = x; }, a, d);
}
TweenerPtr<Vec2> Tweens::Size(View* v, Vec2 s, float d) {
  return ViewTween<Vec2>(v, TweenChannel::Size, [v] { return v->Size(); }, [v](Vec2 x) { v->SetSize(x); }, s, d);
}
TweenerPtr<Vec3> Tweens::Scale(View* v, Vec3 s, float d) {
  return ViewTween<Vec3>(v, TweenChannel::Scale, [v] { return v->Rect().localScale; }, [v](Vec3 x) { v->Rect().localScale = x; }, s, d);
}
TweenerPtr<Vec3> Tweens::Scale(View* v, float s, float d) { return Scale(v, Vec3{s, s, s}, d); }
TweenerPtr<Vec3> Tweens::Rotate(View* v, Vec3 e, float d, RotateMode mode) {
  auto t = ViewTween<Vec3>(v, TweenChannel::Rotation, [v] { return v->Rect().localEulerAngles; },
                           [v](Vec3 x) { v->Rect().localEulerAngles = x; }, e, d);
  // From 350 to 10, Fast takes the remainder of -340, adds 360 to get +20 and turns towards 370,
  // then shows exactly 10 at the end. FastBeyond360 turns back through all 340 degrees.
  t->SetShortestAngles(mode == RotateMode::Fast);
  return t;
}
// Uses the Position channel although it writes the anchored position, so killing the
// AnchoredPosition channel leaves it running.
TweenPtr Tweens::PunchPosition(View* v, Vec3 p, float d, int vibrato, float elasticity) {
  return Punch(
      v, TweenChannel::Position, [v] { return Vec3{v->Rect().anchoredPosition, v->Rect().positionZ}; },
      [v](Vec3 x) {
        v->Rect().anchoredPosition = x.XY();
        v->Rect().positionZ = x.z;
      },
      p, d, vibrato, elasticity);
}
// The rest value is read when the punch starts; begun during another scale tween, it would spring
// back to that passing scale.
TweenPtr Tweens::PunchScale(View* v, Vec3 p, float d, int vibrato, float elasticity) {
  return Punch(v, TweenChannel::Scale, [v] { return v->Rect().localScale; }, [v](Vec3 x) { v->Rect().localScale = x; }, p, d, vibrato,
               elasticity);
}
TweenPtr Tweens::PunchRotation(View* v, Vec3 p, float d, int vibrato, float elasticity) {
  return Punch(v, TweenChannel::Rotation, [v] { return v->Rect().localEulerAngles; }, [v](Vec3 x) { v->Rect().localEulerAngles = x; }, p, d,
               vibrato, elasticity);
}

// Writes all four components, so alongside a Fade on the same graphic the tween later in the list
// decides the alpha.
TweenerPtr<Color> Tweens::Tint(Graphic* g, Color c, float d) {
  auto t = std::make_shared<Tweener<Color>>([g] { return g->color; }, [g](Color x) { g->color = x; }, c, d);
  t->SetTarget(static_cast<const Object*>(g));
  t->SetChannel(TweenChannel::Color);
  Play(t);
  return t;
}
// Has its own channel, so a fade can be killed without stopping a tint.
TweenerPtr<float> Tweens::Fade(Graphic* g, float a, float d) {
  auto t = std::make_shared<Tweener<float>>([g] { return g->color.a; }, [g](float x) { g->color.a = x; }, a, d);
  t->SetTarget(static_cast<const Object*>(g));
  t->SetChannel(TweenChannel::Alpha);
  Play(t);
  return t;
}

}  // namespace engine
