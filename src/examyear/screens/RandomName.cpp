/*
 * Draws a row and then a column for each character and decodes all the byte pairs in one call, so
 * a decoding failure gives empty text, not a shortened name.
 */
#include "examyear/screens/RandomName.h"

#include <random>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

std::string RandomName::GenerateChineseWord(int count) {
  static std::mt19937 generator{std::random_device{}()};
  if (count <= 0) return {};
  std::uniform_int_distribution<int> rows(FIRST_ROW, LAST_ROW);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    const int r = rows(generator);
    std::uniform_int_distribution<int> columns(1, r == LAST_ROW ? LAST_ROW_COLUMNS : COLUMNS);
    const int c = columns(generator);
    // Each GB2312 byte is its row or column plus 0xA0: row 16, column 1 gives B0 A1, and row 55,
    // column 89 gives D7 F9.
    bytes += static_cast<char>(0xA0 + r);
    bytes += static_cast<char>(0xA0 + c);
  }
  std::string error;
  std::optional<std::string> text = engine::Platform::DecodeGB2312(bytes, &error);
  if (!text) {
    engine::Log::Error("[RandomName.GenerateChineseWord] " + error);
    return {};
  }
  return *text;
}
