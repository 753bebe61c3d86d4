/*
 * Builds the score distribution from settings or as a constant, evaluates it and checks that its
 * samples can serve as shares of the candidates.
 */
#include "examyear/run/ScoreCurve.h"

#include <cmath>

#include "examyear/data/Settings.h"

ScoreCurve ScoreCurve::FromSettings() {
  ScoreCurve c;
  c.peak = static_cast<float>(Settings::GetNumber("exam_curve_peak", DEFAULT_PEAK));
  c.mean = static_cast<float>(Settings::GetNumber("exam_curve_mean", DEFAULT_MEAN));
  c.spread = static_cast<float>(Settings::GetNumber("exam_curve_spread", DEFAULT_SPREAD));
  return c;
}

ScoreCurve ScoreCurve::Constant(float value) {
  ScoreCurve c;
  c.peak = value;
  c.constant = true;
  return c;
}

float ScoreCurve::Evaluate(float x) const {
  // Returning before the division means a constant curve never uses spread, which is why Check
  // skips the spread test for it.
  if (constant) return peak;
  float z = (x - mean) / spread;
  return peak * std::exp(-0.5f * z * z);
}

std::string ScoreCurve::Check() const {
  if (!constant && !(spread > 0)) return "the spread (exam_curve_spread) must be above 0";
  double sum = 0;
  for (int s = 0; s <= 750; ++s) {
    float f = Evaluate(static_cast<float>(s) / 750.0f);
    // The negated comparison also catches NaN, which fails f >= 0.
    if (!(f >= 0) || !std::isfinite(f))
      return "f(" + std::to_string(s) + "/750) is not a share (" + std::to_string(f) + ")";
    sum += f;
  }
  // The small margin absorbs rounding in the sum. A constant 0.002 sums to about 1.502 and is
  // refused.
  if (sum > 1.0 + 1e-6) return "the 751 shares sum to " + std::to_string(sum) + ", more than all candidates";
  return "";
}
