#pragma once
// Rich-text markup, parsed into plain text plus styling.
//
// Tags understood:
// - <sprite="SET" name="NAME">  an inline picture from a sprite set (quotes
//   optional; <sprite name="NAME"> uses the label's default set);
// - <color=NAME> / <color=#RRGGBB> / <color=#RRGGBBAA> ... </color>, nested;
//   NAME is one of the common rich-text colour names (red, yellow, ...).
// Anything else between '<' and '>' (unknown tags, bad values, a stray
// </color>, an unclosed '<') is kept as literal text, so a typo shows up on
// screen instead of silently eating characters. Unclosed <color> runs to
// the end of the text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct RichRun {
  size_t begin = 0, end = 0;     // byte range in RichText::plain
  std::optional<Color> color;    // none: the label's colour
};

struct RichSprite {
  size_t offset = 0;  // byte offset of its U+FFFC in RichText::plain
  std::string set;    // empty: the label's default set
  std::string name;
};

struct RichText {
  std::string plain;  // text without tags; each sprite is one U+FFFC
  std::vector<RichRun> runs;       // cover plain in order, no gaps
  std::vector<RichSprite> sprites;  // in order of offset
  // Colour at a byte offset of plain (none: the label's colour).
  std::optional<Color> ColorAt(size_t offset) const;
  const RichSprite* SpriteAt(size_t offset) const;
};

RichText ParseRichText(std::string_view markup);

// A colour name of the common rich-text set, or #RRGGBB / #RRGGBBAA.
std::optional<Color> ParseRichColor(std::string_view value);

}  // namespace engine
