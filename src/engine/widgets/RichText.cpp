/*
 * Parses markup in one pass into plain text, colour runs and sprite records, and answers lookups
 * by byte offset. ParseRichText keeps a stack of open colours; each accepted colour tag changes
 * the stack and then restyles the end of the text, while text and object characters are appended
 * to the last run. A tag that fails any check is appended unchanged. Since the plain text only
 * grows, runs and sprites come out sorted by offset, which SpriteAt needs for its binary search.
 */
#include "engine/widgets/RichText.h"

#include <algorithm>
#include <cctype>

#include "engine/widgets/TextLayout.h"

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  unsigned rgb;
};
// The colour names of the common rich-text set.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},      {"black", 0x000000},     {"blue", 0x0000FF},   {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},      {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},      {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF},   {"maroon", 0x800000},    {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xFFA500},    {"purple", 0x800080},    {"red", 0xFF0000},    {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
};

// Returns -1 for a character that is no hex digit, which ParseRichColor uses to reject the whole
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// Splits the inside of a tag into name=value attributes; values may be
// quoted and contain spaces. The first attribute's name is the tag's name.
struct Attribute {
  // Both are views into the tag's body, so they are valid only as long as the markup is.
  std::string_view name, value;
  bool hasValue = false;
};
// Returns false for an empty body, a missing name, an empty value or an unclosed quote. Attributes
// already added to out stay there, so the result is to be used only on true.
bool SplitAttributes(std::string_view body, std::vector<Attribute>& out) {
  size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && body[i] == ' ') ++i;
    if (i >= body.size()) break;
    size_t ns = i;
    while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
    Attribute a;
    a.name = body.substr(ns, i - ns);
    // Reached when '=' comes where a name should start, as in "color =red": the space ends the
    // name, and the next one is empty.
    if (a.name.empty()) return false;
    if (i < body.size() && body[i] == '=') {
      ++i;
      a.hasValue = true;
      size_t vs = i;
      if (i < body.size() && body[i] == '"') {
        size_t close = body.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        // Jumps past the closing quote, so spaces inside the quotes do not end the value.
        i = close + 1;
      } else {
        while (i < body.size() && body[i] != ' ') ++i;
      }
      a.value = Unquote(body.substr(vs, i - vs));
      if (a.value.empty()) return false;
    }
    out.push_back(a);
  }
  return !out.empty();
}

}  // namespace

std::optional<Color> ParseRichColor(std::string_view v) {
  v = Unquote(v);
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned ch[4] = {0, 0, 0, 255};
    // Each step reads two digits after the '#'. "#FF8000" gives 255, 128 and 0 at k = 0, 2 and 4,
    // then stops; the nine-character form takes one more step for alpha.
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
      int hi = HexDigit(v[k + 1]), lo = HexDigit(v[k + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[k / 2] = static_cast<unsigned>(hi * 16 + lo);
    }
    return Color{ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f};
  }
  std::string lower(v);
  // Names match in any letter case. The unsigned char parameter matters because tolower is
  // undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& n : kNamedColors)
    if (n.name == lower) return Color::FromRGB(n.rgb);
  return std::nullopt;
}

// Ranges are half-open, so an offset on a boundary belongs to the later run and an empty run never
// matches.
std::optional<Color> RichText::ColorAt(size_t offset) const {
  for (const auto& r : runs)
    if (offset >= r.begin && offset < r.end) return r.color;
  return std::nullopt;
}

// Only the exact offset of an object character's first byte finds a sprite. The pointer goes into
// the sprites vector, so callers can subtract data() to get the index, and changing the vector may
// invalidate it.
const RichSprite* RichText::SpriteAt(size_t offset) const {
  auto it = std::lower_bound(sprites.begin(), sprites.end(), offset,
                             [](const RichSprite& s, size_t o) { return s.offset < o; });
  return it != sprites.end() && it->offset == offset ? &*it : nullptr;
}

RichText ParseRichText(std::string_view m) {
  RichText out;
  std::vector<Color> stack;
  auto current = [&]() -> std::optional<Color> {
    if (stack.empty()) return std::nullopt;
    return stack.back();
  };
  // Starts a new run at the present end of plain when the colour changes.
  auto style = [&]() {
    std::optional<Color> c = current();
    // The last run is empty when two tags follow each other with no text between. Reusing it
    // avoids a run that covers nothing.
    if (!out.runs.empty() && out.runs.back().end == out.plain.size() && out.runs.back().begin == out.plain.size()) {
      out.runs.back().color = c;  // an empty run: restyle it
      return;
    }
    if (!out.runs.empty() && out.runs.back().color == c) return;
    out.runs.push_back({out.plain.size(), out.plain.size(), c});
  };
  // Makes the first run before any text, because append extends runs.back() and needs one to
  // exist.
  style();
  auto append = [&](std::string_view s) {
    out.plain += s;
    out.runs.back().end = out.plain.size();
  };

  size_t i = 0;
  while (i < m.size()) {
    if (m[i] != '<') {
      size_t next = m.find('<', i);
      if (next == std::string_view::npos) next = m.size();
      append(m.substr(i, next - i));
      i = next;
      continue;
    }
    size_t close = m.find('>', i + 1);
    // A '<' before the '>' means this '<' opens no tag.
    size_t reopen = m.find('<', i + 1);
    if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
      // Only the '<' itself becomes text, and scanning goes on right after it. In "1 < 2
      // <color=red>x" the first '<' is shown and the colour tag still works.
      append("<");
      ++i;
      continue;
    }
    std::string_view body = m.substr(i + 1, close - i - 1);
    bool handled = false;
    // The match is exact. With no colour open, handled stays false and the tag is shown as text.
    if (body == "/color") {
      if (!stack.empty()) {
        stack.pop_back();
        style();
        handled = true;
      }
    } else {
      std::vector<Attribute> attrs;
      if (SplitAttributes(body, attrs)) {
        const Attribute& head = attrs.front();
        if (head.name == "color" && head.hasValue && attrs.size() == 1) {
          if (auto c = ParseRichColor(head.value)) {
            stack.push_back(*c);
            style();
            handled = true;
          }
        } else if (head.name == "sprite") {
          RichSprite sp;
          bool ok = true;
          if (head.hasValue) sp.set = std::string(head.value);
          // After the head, only a single name attribute is accepted; an unknown or repeated one
          // rejects the tag.
          for (size_t k = 1; k < attrs.size() && ok; ++k) {
            if (attrs[k].name == "name" && attrs[k].hasValue && sp.name.empty())
              sp.name = std::string(attrs[k].value);
            else
              ok = false;
          }
          if (ok && !sp.name.empty()) {
            // Taken before append, so that the offset is where the object character begins, not
            // where it ends.
            sp.offset = out.plain.size();
            out.sprites.push_back(std::move(sp));
            append(kObjectCharUtf8);
            handled = true;
          }
        }
      }
    }
    if (handled) {
      i = close + 1;
    } else {
      // Copies the tag with both brackets, so "<b>hi</b>" comes out unchanged.
      append(m.substr(i, close + 1 - i));
      i = close + 1;
    }
  }
  // Drop a trailing empty run left by a closing tag at the very end.
  if (out.runs.size() > 1 && out.runs.back().begin == out.runs.back().end) out.runs.pop_back();
  return out;
}

}  // namespace engine
