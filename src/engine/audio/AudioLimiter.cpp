/*
 * Applies a tanh soft knee to each sample of the mixed buffer.
 */
#include "engine/audio/AudioLimiter.h"

#include <cmath>

namespace engine::AudioLimiter {

float Shape(float level) {
  const float a = std::fabs(level);
  if (a <= KNEE) return level;
  const float span = CEILING - KNEE;
  const float bent = KNEE + span * std::tanh((a - KNEE) / span);
  return level < 0 ? -bent : bent;
}

void Process(int16_t* samples, size_t count) {
  constexpr float makeUp = 1.0f / HEADROOM;
  for (size_t i = 0; i < count; ++i) {
    // A sample of 16384 becomes level 2.0, which Shape bends to about 0.97, so 31784 is written.
    const float level = Shape(float(samples[i]) * (makeUp / 32768.0f));
    samples[i] = int16_t(std::lround(level * 32767.0f));
  }
}

}  // namespace engine::AudioLimiter
