#pragma once
// Text layout as pure functions: UTF-8 decoding, line breaking with the CJK
// rules, and placing lines in a rectangle. Labels call these with a width
// measure that comes from their font; tests call them with a fake one.
//
// Line breaking (greedy, first fit):
// - '\n' always ends a line;
// - a line may break after spaces (the spaces are dropped at the break), and
//   before or after any CJK character (ideographs, kana, hangul, full-width
//   forms, U+FFFC inline objects);
// - a line never starts with closing punctuation (，。！？、）」 ...) and never
//   ends with opening punctuation (（「《 ...): the character before moves down;
// - a number stays whole with the unit after it ("+8分"), a Latin word whole;
// - a word wider than the line is cut between characters;
// - a paragraph's last line never holds a single character (closing
//   punctuation riding with it) when the last piece of the line above fits
//   beside it: that piece moves down.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The object replacement character stands for an inline sprite in laid-out text.
inline constexpr char32_t kObjectChar = 0xFFFC;
inline constexpr std::string_view kObjectCharUtf8 = "\xEF\xBF\xBC";

// Decodes one code point at s[i] and advances i. Invalid bytes read as
// U+FFFD and advance by one, so every input terminates.
char32_t DecodeUtf8(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
// Number of code points (invalid bytes count one each).
size_t CountCodePoints(std::string_view s);

bool IsCjk(char32_t cp);
bool IsNoLineStart(char32_t cp);  // closing punctuation
bool IsNoLineEnd(char32_t cp);    // opening punctuation
// May a line break between a and b (b starts the new line)?
bool CanBreakBetween(char32_t a, char32_t b);

struct TextLine {
  size_t begin = 0;  // byte range in the source
  size_t end = 0;
  float width = 0;   // measured width, trailing spaces excluded
};

// Width of a piece of text. The pieces passed are always sub-views of the
// text given to WrapText, so a callback may map them back to positions.
using MeasureFn = std::function<float(std::string_view)>;

// Breaks text into lines no wider than maxWidth (when wrap is set and
// maxWidth > 0). An empty text gives one empty line.
std::vector<TextLine> WrapText(std::string_view text, float maxWidth, bool wrap, const MeasureFn& measure);

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Distance between two baselines' tops is lineHeight * lineSpacing.
// Returns the top-left corner of each line inside rect (y up). Lines may
// stick out of rect; the caller decides whether to drop them.
std::vector<Vec2> PlaceLines(const std::vector<float>& lineWidths, float lineHeight, float lineSpacing, const Rect& rect,
                             TextAlign align);

// How many lines fit into height (at least one, so a too-small label still
// shows its first line).
size_t LinesThatFit(size_t lineCount, float lineHeight, float lineSpacing, float height);

}  // namespace engine
