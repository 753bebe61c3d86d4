#include "engine/widgets/TextLayout.h"

#include <algorithm>
#include <string>

namespace engine {

char32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= s.size()) {  // truncated sequence
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms and surrogates are invalid.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t CountCodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) DecodeUtf8(s, i);
  return n;
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // vertical forms
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         c == kObjectChar ||               // inline sprites
         (c >= 0x20000 && c <= 0x3FFFF);   // extension planes
}

namespace {
// Ideographs and Latin letters are most of any text and never punctuation.
bool PlainLetter(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

bool IsNoLineStart(char32_t c) {
  if (PlainLetter(c)) return false;
  static constexpr std::u32string_view kClosing =
      U"，。、；：！？）】」』》〉〕〗〙〛｝］｠｣’”〞〟…‥—～·%‰℃,.;:!?)]}>％・ー々ゝゞ｡､﹐﹑﹒﹔﹕﹖﹗﹚﹜﹞";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool IsNoLineEnd(char32_t c) {
  if (PlainLetter(c)) return false;
  static constexpr std::u32string_view kOpening = U"（【「『《〈〔〖〘〚｛［｟｢‘“〝([{<￥$＄﹙﹛﹝";
  return kOpening.find(c) != std::u32string_view::npos;
}

namespace {
bool IsDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }
}  // namespace

bool CanBreakBetween(char32_t a, char32_t b) {
  if (b == ' ' || IsNoLineStart(b) || IsNoLineEnd(a)) return false;
  // A number keeps its digits and the unit after it ("+8分", "３天").
  if (IsDigit(a) && (IsDigit(b) || IsCjk(b))) return false;
  if (a == ' ') return true;
  return IsCjk(a) || IsCjk(b);
}

namespace {
size_t TrimRight(std::string_view s, size_t begin, size_t end) {
  while (end > begin && s[end - 1] == ' ') --end;
  return end;
}
size_t SkipSpaces(std::string_view s, size_t i, size_t end) {
  while (i < end && s[i] == ' ') ++i;
  return i;
}

// Characters that count on a line: closing punctuation rides with the
// character before it, spaces are not seen.
size_t CountedChars(std::string_view s, size_t begin, size_t end) {
  size_t n = 0;
  for (size_t i = begin; i < end;) {
    char32_t c = DecodeUtf8(s, i);
    if (c != ' ' && !IsNoLineStart(c)) ++n;
  }
  return n;
}

// The last break opportunity strictly inside [begin, end), or npos.
size_t LastBreakInside(std::string_view s, size_t begin, size_t end) {
  size_t found = std::string_view::npos;
  size_t i = begin;
  char32_t prev = DecodeUtf8(s, i);
  while (i < end) {
    size_t next = i;
    char32_t c = DecodeUtf8(s, next);
    if (CanBreakBetween(prev, c)) found = i;
    prev = c;
    i = next;
  }
  return found;
}

void WrapParagraph(std::string_view s, size_t begin, size_t end, float maxWidth, const MeasureFn& measure,
                   std::vector<TextLine>& out) {
  const size_t first = out.size();
  auto emit = [&](size_t b, size_t e) {
    size_t te = TrimRight(s, b, e);
    out.push_back({b, te, measure(s.substr(b, te - b))});
  };
  size_t lineStart = begin;
  size_t lastBreak = std::string_view::npos;  // where a new line could begin
  // The end of the line's last character that is not a space: the line
  // without its trailing spaces, kept as the scan goes (trimming again at
  // every character made a long run of spaces quadratic).
  size_t inkEnd = begin;
  size_t i = begin;
  while (i < end) {
    size_t next = i;
    char32_t cp = DecodeUtf8(s, next);
    if (i == lineStart) inkEnd = lineStart;
    if (cp != ' ') inkEnd = next;
    size_t te = inkEnd;
    if (i > lineStart && measure(s.substr(lineStart, te - lineStart)) > maxWidth) {
      if (lastBreak != std::string_view::npos && lastBreak > lineStart) {
        emit(lineStart, lastBreak);
        lineStart = SkipSpaces(s, lastBreak, end);
      } else {
        // No break opportunity: cut the word between characters.
        emit(lineStart, i);
        lineStart = i;
      }
      lastBreak = std::string_view::npos;
      i = lineStart;
      continue;
    }
    if (next < end) {
      size_t after = next;
      char32_t cn = DecodeUtf8(s, after);
      if (CanBreakBetween(cp, cn)) lastBreak = next;
    }
    i = next;
  }
  emit(lineStart, end);
  // A last line of one character takes the last piece of the line above
  // when the two fit together ("高考。" rather than "高" over "考。").
  if (out.size() - first < 2) return;
  TextLine& last = out.back();
  TextLine& above = out[out.size() - 2];
  if (CountedChars(s, last.begin, last.end) > 1) return;
  const size_t at = LastBreakInside(s, above.begin, above.end);
  if (at == std::string_view::npos) return;
  const float joined = measure(s.substr(at, last.end - at));
  if (joined > maxWidth) return;
  above.end = TrimRight(s, above.begin, at);
  above.width = measure(s.substr(above.begin, above.end - above.begin));
  last.begin = at;
  last.width = joined;
}
}  // namespace

std::vector<TextLine> WrapText(std::string_view text, float maxWidth, bool wrap, const MeasureFn& measure) {
  std::vector<TextLine> lines;
  size_t pos = 0;
  while (true) {
    size_t nl = text.find('\n', pos);
    size_t pend = nl == std::string_view::npos ? text.size() : nl;
    if (wrap && maxWidth > 0) {
      WrapParagraph(text, pos, pend, maxWidth, measure, lines);
    } else {
      lines.push_back({pos, pend, measure(text.substr(pos, pend - pos))});
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return lines;
}

std::vector<Vec2> PlaceLines(const std::vector<float>& widths, float lineHeight, float lineSpacing, const Rect& rect,
                             TextAlign align) {
  const int a = static_cast<int>(align);
  const int col = a % 3, row = a / 3;  // col 0 left .. 2 right; row 0 upper .. 2 lower
  const float advance = lineHeight * lineSpacing;
  const float block = widths.empty() ? 0 : lineHeight + advance * static_cast<float>(widths.size() - 1);
  const float top = rect.y + rect.height;
  float y = row == 0 ? top : row == 1 ? rect.y + rect.height / 2 + block / 2 : rect.y + block;
  std::vector<Vec2> out;
  out.reserve(widths.size());
  for (float w : widths) {
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) / 2 : rect.x + rect.width - w;
    out.push_back({x, y});
    y -= advance;
  }
  return out;
}

size_t LinesThatFit(size_t lineCount, float lineHeight, float lineSpacing, float height) {
  if (lineCount == 0) return 0;
  const float advance = lineHeight * lineSpacing;
  size_t n = 1;
  // A small tolerance so a label sized to exactly N lines keeps N.
  while (n < lineCount && lineHeight + advance * static_cast<float>(n) <= height + 0.5f) ++n;
  return n;
}

}  // namespace engine
