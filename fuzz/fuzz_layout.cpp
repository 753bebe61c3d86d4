// Line breaking and line placing on fuzzed text, with a measure of fixed
// widths (Latin 10, CJK and U+FFFC 20, others 15). Byte 0 gives the width
// (0-510), byte 1 wrap (bit 0) and whether the text goes through the
// rich-text parser first (bit 1), as a rich label's does. Checked: the
// lines stand in order inside the text; only spaces and line breaks are left
// out; a line wider than the width holds one character; the measure sees
// pieces of the text only; placing and fitting the lines stays finite.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "engine/widgets/RichText.h"
#include "engine/widgets/TextLayout.h"

void FuzzLayout(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const float maxWidth = static_cast<float>(data[0]) * 2;
  const bool wrap = data[1] & 1;
  std::string_view raw(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string rich;
  if (data[1] & 2) rich = engine::ParseRichText(raw).plain;
  const std::string_view text = (data[1] & 2) ? std::string_view(rich) : raw;

  auto measure = [&](std::string_view piece) {
    if (!piece.empty() && (piece.data() < text.data() || piece.data() + piece.size() > text.data() + text.size()))
      throw FuzzFailure("the measure was given text that is not a piece of the text");
    float w = 0;
    for (size_t i = 0; i < piece.size();) {
      char32_t c = engine::DecodeUtf8(piece, i);
      w += c < 0x80 ? 10.f : (engine::IsCjk(c) || c == engine::kObjectChar) ? 20.f : 15.f;
    }
    return w;
  };
  const std::vector<engine::TextLine> lines = engine::WrapText(text, maxWidth, wrap, measure);
  if (lines.empty()) throw FuzzFailure("no line");
  size_t at = 0;
  std::vector<float> widths;
  for (const engine::TextLine& line : lines) {
    if (line.begin < at || line.end < line.begin || line.end > text.size()) throw FuzzFailure("lines out of order");
    for (size_t i = at; i < line.begin; ++i)
      if (text[i] != ' ' && text[i] != '\n') throw FuzzFailure("a character fell between lines");
    const std::string_view piece = text.substr(line.begin, line.end - line.begin);
    if (wrap && maxWidth > 0 && line.width > maxWidth && engine::CountCodePoints(piece) != 1)
      throw FuzzFailure("a line of several characters is wider than the width");
    at = line.end;
    widths.push_back(line.width);
  }
  for (size_t i = at; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\n') throw FuzzFailure("a character fell after the last line");

  const float lineHeight = 1 + static_cast<float>(data[0] % 64), spacing = 0.5f + static_cast<float>(data[1] >> 4) / 8;
  for (const engine::Vec2& p : engine::PlaceLines(widths, lineHeight, spacing, {0, 0, maxWidth, 300},
                                                  static_cast<engine::TextAlign>(data[1] % 9)))
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw FuzzFailure("a line placed at no finite point");
  const size_t fit = engine::LinesThatFit(lines.size(), lineHeight, spacing, 300);
  if (fit < 1 || fit > lines.size()) throw FuzzFailure("LinesThatFit out of range");
}
