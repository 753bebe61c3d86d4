#pragma once
// Easing curves: pure functions of t in [0, 1], picked by an enum (Robert
// Penner's set). Evaluate(e, 0) is 0 and Evaluate(e, 1) is 1 for every curve;
// Back and Elastic overshoot in between.
//
// The default ease of a tween that names none is kDefaultEase (OutQuad);
// sequences and punches default to Linear.
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Flash,  // a blink: 0 -> 1 -> 0 ... ending at 1 (a few quick flashes)
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace Easing {
// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);
const char* Name(Ease ease);
}  // namespace Easing

}  // namespace engine
