#pragma once
// The rules' 32-bit integer arithmetic. Signed overflow is undefined in C++,
// so every rule term, sum and count goes through here: worked in 64 bits and
// clamped (saturated) to the 32-bit range, never wrapped. A count at the
// limit stays at the limit; a score far above the cap stays above it.
#include <cmath>
#include <cstdint>
#include <limits>

namespace IntMath {
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

constexpr int32_t Clamp(int64_t v) { return v < kMin ? kMin : v > kMax ? kMax : static_cast<int32_t>(v); }
constexpr int32_t Add(int32_t a, int32_t b) { return Clamp(int64_t{a} + b); }
constexpr int32_t Sub(int32_t a, int32_t b) { return Clamp(int64_t{a} - b); }
constexpr int32_t Mul(int32_t a, int32_t b) { return Clamp(int64_t{a} * b); }
// A float or double converted after clamping (the bare conversion of a value
// out of range is undefined); NaN gives `nan`. Truncates toward zero.
template <class F>
constexpr int32_t FromFloat(F v, int32_t nan = 0) {
  if (v != v) return nan;
  if (v <= static_cast<F>(kMin)) return kMin;
  if (v >= static_cast<F>(kMax)) return kMax;  // float rounds kMax up to 2^31
  return static_cast<int32_t>(v);
}
}  // namespace IntMath
