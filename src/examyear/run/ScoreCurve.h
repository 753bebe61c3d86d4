#pragma once
// ScoreCurve: the province's score distribution f. For a score s (0 to 750),
// f(s / 750) is the share of the candidates who scored exactly s. The shape
// is a bell over [0, 1] whose peak value, centre and spread are settings
// ("exam_curve_peak", "exam_curve_mean", "exam_curve_spread"), so the
// exam's counts can be tuned without a build. The defaults give a believable
// provincial spread: centre 465 points, spread 105 points, 751 samples
// summing to about 0.96.
#include <string>

class ScoreCurve {
 public:
  static constexpr float DEFAULT_PEAK = 0.0037f;
  static constexpr float DEFAULT_MEAN = 0.62f;
  static constexpr float DEFAULT_SPREAD = 0.14f;

  float peak = DEFAULT_PEAK;
  float mean = DEFAULT_MEAN;
  float spread = DEFAULT_SPREAD;
  // A constant curve (peak everywhere) when set; tests and tuning.
  bool constant = false;

  // The curve of the settings file (defaults for settings it lacks).
  static ScoreCurve FromSettings();
  static ScoreCurve Constant(float value);

  float Evaluate(float x) const;
  // Empty when every one of the 751 samples is a number >= 0 and they sum
  // to at most 1, else what is wrong.
  std::string Check() const;
};
