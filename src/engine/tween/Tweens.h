#pragma once
// The tween system: builders for the common tweens and the per-frame update.
//
// - Every builder starts the tween at once (it first moves in the next
//   Tweens::Update) and returns it for chaining:
//     Tweens::Scale(view, 1, 0.5f)->SetEase(Ease::OutCubic)->OnComplete(f);
// - A tween put into a sequence (Append/Join/Insert) leaves the system's own
//   list: the sequence plays it.
// - Builders of views target the view: Tweens::Kill(view) stops them, and
//   they stop silently when the view is destroyed.
// - Tweens::Update(dt) is called once per frame by the app. Tweens started
//   during the update (from callbacks) first move in the next one; kills
//   during it only mark, and the sweep after it removes.
#include <concepts>
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class View;
class Graphic;

template <class T>
using TweenerPtr = std::shared_ptr<Tweener<T>>;

// Anything with an opacity that can be read and set (an opacity group).
template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.Alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

// An opacity kept in a public `alpha` field (the opacity group's).
template <class T>
concept HasAlphaField = requires(T& t) {
  { t.alpha } -> std::convertible_to<float>;
  t.alpha = 1.0f;
} && !HasAlpha<T>;

class Tweens {
 public:
  // [SECTION] Frame update and control
  static void Update(float dt);
  // Kills every tween whose target is `target` (complete: jump to the end
  // first, with callbacks). Returns how many were killed.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const void* key, bool complete = false);
  // Only the tweens of one channel (e.g. the scale tweens of a view).
  static int Kill(const Object* target, TweenChannel channel, bool complete = false);
  static void KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static bool IsTweening(const void* key);
  // Live top-level tweens (sequences count once).
  static size_t ActiveCount();
  // True while a tween must be stepped frame by frame: any live tween but
  // one that loops for ever on a view (or a view's component) hidden in the
  // hierarchy, which changes nothing to be seen and has no end to call back.
  static bool Moving();
  // Drops every tween without callbacks (tests and tear-down).
  static void Clear();
  // Starts a tween built by hand (the builders do this themselves).
  static void Play(const TweenPtr& tween);

  // [SECTION] Generic tweens
  template <class T>
  static TweenerPtr<T> To(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                          const Object* target = nullptr) {
    auto t = std::make_shared<Tweener<T>>(std::move(get), std::move(set), end, duration);
    if (target) t->SetTarget(target);
    Play(t);
    return t;
  }
  static SequencePtr NewSequence();
  // A tween of nothing, for waiting inside sequences or chains.
  static TweenPtr Interval(float seconds);

  // [SECTION] Views (positions in design units, angles in degrees)
  static TweenerPtr<Vec3> Move(View* view, Vec3 worldPosition, float duration);
  static TweenerPtr<float> MoveX(View* view, float worldX, float duration);
  static TweenerPtr<float> MoveY(View* view, float worldY, float duration);
  static TweenerPtr<Vec2> AnchorPos(View* view, Vec2 anchoredPosition, float duration);
  static TweenerPtr<float> AnchorPosX(View* view, float x, float duration);
  static TweenerPtr<float> AnchorPosY(View* view, float y, float duration);
  static TweenerPtr<Vec2> AnchorMin(View* view, Vec2 anchor, float duration);
  static TweenerPtr<Vec2> AnchorMax(View* view, Vec2 anchor, float duration);
  // The rectangle's size (its sizeDelta adjusted, anchors kept).
  static TweenerPtr<Vec2> Size(View* view, Vec2 size, float duration);
  static TweenerPtr<Vec3> Scale(View* view, Vec3 scale, float duration);
  static TweenerPtr<Vec3> Scale(View* view, float scale, float duration);
  static TweenerPtr<Vec3> Rotate(View* view, Vec3 eulerAngles, float duration, RotateMode mode = RotateMode::Fast);
  static TweenPtr PunchPosition(View* view, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static TweenPtr PunchScale(View* view, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static TweenPtr PunchRotation(View* view, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // [SECTION] Colour and opacity
  static TweenerPtr<Color> Tint(Graphic* graphic, Color color, float duration);
  // The graphic colour's alpha.
  static TweenerPtr<float> Fade(Graphic* graphic, float alpha, float duration);
  template <HasAlpha T>
  static TweenerPtr<float> Fade(T* target, float alpha, float duration) {
    auto t = std::make_shared<Tweener<float>>([target] { return float(target->Alpha()); },
                                              [target](float a) { target->SetAlpha(a); }, alpha, duration);
    if constexpr (std::is_base_of_v<Object, T>)
      t->SetTarget(static_cast<const Object*>(target));
    else
      t->SetTarget(static_cast<const void*>(target));
    t->SetChannel(TweenChannel::Alpha);
    Play(t);
    return t;
  }
  template <HasAlphaField T>
  static TweenerPtr<float> Fade(T* target, float alpha, float duration) {
    auto t = std::make_shared<Tweener<float>>([target] { return float(target->alpha); },
                                              [target](float a) { target->alpha = a; }, alpha, duration);
    if constexpr (std::is_base_of_v<Object, T>)
      t->SetTarget(static_cast<const Object*>(target));
    else
      t->SetTarget(static_cast<const void*>(target));
    t->SetChannel(TweenChannel::Alpha);
    Play(t);
    return t;
  }
};

}  // namespace engine
