/*
 * Draws come from one process-wide 64-bit Mersenne Twister, seeded from the system on first use
 * until Seed restarts its sequence.
 */
#include "engine/random/Random.h"

namespace engine::Random {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}
void Seed(uint64_t seed) { Generator().seed(seed); }
int Range(int min, int max) { return static_cast<int>(Range64(min, max)); }
int64_t Range64(int64_t min, int64_t max) {
  if (max <= min) return min;
  // The distribution includes its upper bound, so Range64(0, 6) asks for 0 to 5.
  return std::uniform_int_distribution<int64_t>(min, max - 1)(Generator());
}
float Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(Generator());
}
float Value() { return Range(0.0f, 1.0f); }
}  // namespace engine::Random
