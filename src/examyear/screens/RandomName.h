#pragma once
// RandomName: random Chinese text. GenerateChineseWord(count) gives count
// characters of GB2312 level 1 (rows 16-55, the common hanzi; row 55 has 89
// columns, the others 94), decoded to UTF-8 through the platform's GB2312
// decoder. It draws from a generator of its own, seeded once per process
// from the system's random source, so quick calls do not repeat; the
// engine's shared generator is not touched.
#include <string>

class RandomName {
 public:
  static constexpr int FIRST_ROW = 16, LAST_ROW = 55;
  static constexpr int COLUMNS = 94, LAST_ROW_COLUMNS = 89;

  // Empty text for a count of 0 or less.
  static std::string GenerateChineseWord(int count);
};
