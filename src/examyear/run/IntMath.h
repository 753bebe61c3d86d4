#pragma once
// 32-bit signed arithmetic that wraps on overflow (two's complement), as the
// rules' integers do, instead of being undefined.
#include <cstdint>

namespace IntMath {
constexpr int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
constexpr int32_t Add(int32_t a, int32_t b) { return Wrap(int64_t{a} + b); }
constexpr int32_t Sub(int32_t a, int32_t b) { return Wrap(int64_t{a} - b); }
constexpr int32_t Mul(int32_t a, int32_t b) { return Wrap(int64_t{a} * b); }
}  // namespace IntMath
