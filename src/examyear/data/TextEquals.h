#pragma once
// Equality of short texts (ids, field and province names) in words loaded at
// both ends (overlapping, never past either text): a text of up to 16 bytes
// takes two or four loads and no library call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline bool TextEquals(std::string_view a, std::string_view b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  auto word8 = [](const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  auto word4 = [](const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  };
  if (n >= 8) {
    size_t i = 0;
    for (; i + 8 < n; i += 8)
      if (word8(x + i) != word8(y + i)) return false;
    return word8(x + n - 8) == word8(y + n - 8);
  }
  if (n >= 4) return word4(x) == word4(y) && word4(x + n - 4) == word4(y + n - 4);
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}
