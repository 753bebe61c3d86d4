#pragma once
// The one shared random generator. Integers are drawn uniformly from
// [min, max) (min inclusive, max exclusive). Seedable for tests and replays.
#include <cstdint>
#include <random>

namespace engine::Random {
void Seed(uint64_t seed);
// Uniform integer in [min, max); returns min when max <= min.
int Range(int min, int max);
// The same in 64 bits: a range as wide as the 32-bit one (INT_MIN to
// INT_MAX) is drawn without any bound overflowing.
int64_t Range64(int64_t min, int64_t max);
// Uniform float in [min, max).
float Range(float min, float max);
// Uniform float in [0, 1).
float Value();
std::mt19937_64& Generator();
}  // namespace engine::Random
