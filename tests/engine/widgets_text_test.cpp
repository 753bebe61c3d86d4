// Text layout and rich-text markup: line breaking (Latin and CJK rules),
// placement in a rectangle, tag parsing with malformed tags kept as text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/RichText.h"
#include "engine/widgets/TextLayout.h"

using namespace engine;

namespace {
// Latin characters are 10 wide, everything else 20.
float FakeMeasure(std::string_view s) {
  float w = 0;
  for (size_t i = 0; i < s.size();) w += DecodeUtf8(s, i) < 0x80 ? 10.0f : 20.0f;
  return w;
}

std::vector<std::string> Wrap(std::string_view text, float width) {
  std::vector<std::string> out;
  for (const auto& l : WrapText(text, width, true, FakeMeasure)) out.emplace_back(text.substr(l.begin, l.end - l.begin));
  return out;
}
using Lines = std::vector<std::string>;
}  // namespace

TEST(WidgetsText, DecodeUtf8HandlesInvalidAndTruncatedBytes) {
  std::string s = "a\xE4\xB8\xAD\xFF\xE4\xB8";  // 'a', 中, a stray byte, a cut-off sequence
  size_t i = 0;
  EXPECT_EQ(DecodeUtf8(s, i), U'a');
  EXPECT_EQ(DecodeUtf8(s, i), U'中');
  EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
  EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
  EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
  EXPECT_EQ(i, s.size());
  EXPECT_EQ(CountCodePoints("高考a"), 3u);
  std::string round;
  for (char32_t c : {U'a', U'é', U'中', U'😀'}) AppendUtf8(round, c);
  EXPECT_EQ(round, "aé中😀");
}

TEST(WidgetsText, WrapsByTheRules) {
  struct Case {
    const char* text;
    float width;
    Lines expected;
  };
  const Case cases[] = {
      // Latin breaks at spaces, dropping them; a long word is cut.
      {"hello world foo", 100, {"hello", "world foo"}},
      {"hello world foo", 110, {"hello world", "foo"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      // CJK breaks between any two characters.
      {"高考倒计时一百天", 60, {"高考倒", "计时一", "百天"}},
      // Closing punctuation never starts a line: the character before moves down.
      // (and a last line of one character takes the last piece above)
      {"高考倒，计时", 60, {"高考", "倒，", "计时"}},
      // Opening punctuation never ends a line.
      {"高考《数学》", 60, {"高考", "《数", "学》"}},
      // Mixed: a Latin word stays whole next to CJK.
      {"学习abc很好", 60, {"学习", "abc", "很好"}},
      {"学习abcd好", 50, {"学习", "abcd", "好"}},  // "abcd好" does not fit: the single one stays
      // A number stays whole with its unit.
      {"本次考试得到+8分", 140, {"本次考试得到", "+8分"}},
      {"高考还有１００天", 100, {"高考还有", "１００天"}},
      // Brackets of every width stay with their contents.
      {"看〖重点〗内容", 40, {"看", "〖重", "点〗", "内容"}},
      // Explicit line breaks, empty lines kept.
      {"ab\n\ncd", 100, {"ab", "", "cd"}},
      // One character wider than the line still takes a line of its own.
      {"中", 5, {"中"}},
      {"", 100, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.expected) << c.text;
}

// Texts of the shipped content that broke badly, at the widths they broke at.
TEST(WidgetsText, ShippedTextsBreakWell) {
  struct Case {
    const char* text;
    float width;
    Lines expected;
  };
  const Case cases[] = {
      {"第二次模拟考试，难度最接近高考。", 280, {"第二次模拟考试，难度最接近", "高考。"}},
      {"最后一次模拟考试，稳住心态就好。", 280, {"最后一次模拟考试，稳住心态", "就好。"}},
      {"老师说：“高三不是一个人的战斗。”", 280, {"老师说：“高三不是一个人的", "战斗。”"}},
      {"语文+8分", 70, {"语文", "+8分"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.expected) << c.text;
}

// The rules hold for every width: no line starts with closing punctuation or
// ends with opening punctuation, and no number is split from its unit.
TEST(WidgetsText, BreakRulesHoldAtEveryWidth) {
  const char* texts[] = {
      "给老师送上一张贺卡。老师说：“高三不是一个人的战斗。”",
      "第二次模拟考试，难度最接近高考。",
      "《数学》「练习」（第3章）得到+12分，用时45分钟！",
      "学习English很好，score 100分。",
  };
  auto first = [](std::string_view s) {
    size_t i = 0;
    return s.empty() ? char32_t(0) : DecodeUtf8(s, i);
  };
  auto last = [](std::string_view s) {
    char32_t c = 0;
    for (size_t i = 0; i < s.size();) c = DecodeUtf8(s, i);
    return c;
  };
  for (const char* t : texts)
    for (float width = 100; width <= 400; width += 10) {  // above the widest unbreakable piece
      Lines lines = Wrap(t, width);
      for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
          EXPECT_FALSE(IsNoLineStart(first(lines[k]))) << t << " @" << width << " line " << k;
        }
        if (k + 1 < lines.size()) {
          EXPECT_FALSE(IsNoLineEnd(last(lines[k]))) << t << " @" << width << " line " << k;
          char32_t a = last(lines[k]), b = first(lines[k + 1]);
          EXPECT_FALSE(a >= '0' && a <= '9' && ((b >= '0' && b <= '9') || IsCjk(b))) << t << " @" << width;
        }
      }
    }
}

TEST(WidgetsText, NoWrapKeepsParagraphsAndMeasuresWithoutTrailingSpaces) {
  auto lines = WrapText("one two three\nx", 20, false, FakeMeasure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 130);
  auto wrapped = WrapText("ab   cd", 40, true, FakeMeasure);
  ASSERT_EQ(wrapped.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped[0].width, 20);  // "ab", spaces dropped at the break
  EXPECT_EQ(wrapped[1].begin, 5u);
}

TEST(WidgetsText, PlacesLinesByAlignment) {
  const Rect r{0, 0, 200, 100};
  struct Case {
    TextAlign align;
    Vec2 first;  // top-left of the first of two lines (widths 100 and 50), height 20, spacing 1.5
    float secondX;
  };
  const Case cases[] = {
      {TextAlign::UpperLeft, {0, 100}, 0},      {TextAlign::UpperCenter, {50, 100}, 75},
      {TextAlign::UpperRight, {100, 100}, 150}, {TextAlign::MiddleCenter, {50, 75}, 75},
      {TextAlign::LowerLeft, {0, 50}, 0},       {TextAlign::LowerRight, {100, 50}, 150},
  };
  for (const auto& c : cases) {
    auto p = PlaceLines({100, 50}, 20, 1.5f, r, c.align);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], c.first) << static_cast<int>(c.align);
    EXPECT_FLOAT_EQ(p[1].x, c.secondX);
    EXPECT_FLOAT_EQ(p[0].y - p[1].y, 30);
  }
  EXPECT_EQ(LinesThatFit(5, 20, 1.5f, 50), 2u);   // 20 + 30 = 50
  EXPECT_EQ(LinesThatFit(5, 20, 1.5f, 10), 1u);   // the first line always shows
  EXPECT_EQ(LinesThatFit(2, 20, 1.0f, 1000), 2u);
}

TEST(WidgetsRichText, ParsesSpritesAndColours) {
  RichText t = ParseRichText("学<sprite=\"ResIconSpriteAsset\" name=\"chinese\">和<color=red>数学</color>!");
  EXPECT_EQ(t.plain, std::string("学") + std::string(kObjectCharUtf8) + "和数学!");
  ASSERT_EQ(t.sprites.size(), 1u);
  EXPECT_EQ(t.sprites[0].set, "ResIconSpriteAsset");
  EXPECT_EQ(t.sprites[0].name, "chinese");
  EXPECT_EQ(t.sprites[0].offset, 3u);
  EXPECT_EQ(t.SpriteAt(3), &t.sprites[0]);
  EXPECT_EQ(t.SpriteAt(0), nullptr);
  size_t red = t.plain.find("数");
  EXPECT_EQ(t.ColorAt(red), Color::FromRGB(0xFF0000));
  EXPECT_EQ(t.ColorAt(0), std::nullopt);
  EXPECT_EQ(t.ColorAt(t.plain.size() - 1), std::nullopt);  // "!" after </color>
  // Runs cover the text without gaps.
  size_t at = 0;
  for (const auto& r : t.runs) {
    EXPECT_EQ(r.begin, at);
    at = r.end;
  }
  EXPECT_EQ(at, t.plain.size());
}

TEST(WidgetsRichText, NestedColoursHexAndDefaultSet) {
  RichText t = ParseRichText("<color=#00FF0080>a<color=Yellow>b</color>c</color>d<sprite name=\"x\">");
  EXPECT_EQ(t.plain, "abcd" + std::string(kObjectCharUtf8));
  Color green = *t.ColorAt(0);
  EXPECT_FLOAT_EQ(green.g, 1);
  EXPECT_NEAR(green.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(t.ColorAt(1), Color::FromRGB(0xFFFF00));
  EXPECT_EQ(t.ColorAt(2), green);
  EXPECT_EQ(t.ColorAt(3), std::nullopt);
  ASSERT_EQ(t.sprites.size(), 1u);
  EXPECT_EQ(t.sprites[0].set, "");
  EXPECT_EQ(t.sprites[0].name, "x");
}

TEST(WidgetsRichText, ColourFormsAndChannels) {
  // Every channel read from its own place, hex of either case, quoted or not;
  // a colour tag with any further attribute is no colour tag.
  struct Case {
    const char* markup;
    std::optional<Color> color;  // of "x"; none: the tag stays text
  } cases[] = {
      {"<color=#1A2B3C>x", Color{0x1A / 255.f, 0x2B / 255.f, 0x3C / 255.f, 1}},
      {"<color=#1a2b3c>x", Color{0x1A / 255.f, 0x2B / 255.f, 0x3C / 255.f, 1}},
      {"<color=#aBcDeF7f>x", Color{0xAB / 255.f, 0xCD / 255.f, 0xEF / 255.f, 0x7F / 255.f}},
      {"<color=\"#ff8000\">x", Color::FromRGB(0xFF8000)},
      {"<color=RED>x", Color::FromRGB(0xFF0000)},
      {"<color=#ff8000 alpha=1>x", std::nullopt},
      {"<color=red size=2>x", std::nullopt},
      {"<color=#ff80>x", std::nullopt},
      {"<color=#ff8000ff00>x", std::nullopt},
  };
  for (const Case& c : cases) {
    RichText t = ParseRichText(c.markup);
    if (!c.color) {
      EXPECT_EQ(t.plain, c.markup);
      EXPECT_EQ(t.ColorAt(0), std::nullopt) << c.markup;
      continue;
    }
    ASSERT_EQ(t.plain, "x") << c.markup;
    std::optional<Color> got = t.ColorAt(0);
    ASSERT_TRUE(got) << c.markup;
    EXPECT_NEAR(got->r, c.color->r, 1e-6) << c.markup;
    EXPECT_NEAR(got->g, c.color->g, 1e-6) << c.markup;
    EXPECT_NEAR(got->b, c.color->b, 1e-6) << c.markup;
    EXPECT_NEAR(got->a, c.color->a, 1e-6) << c.markup;
  }
}

TEST(WidgetsRichText, MalformedTagsStayAsText) {
  const char* cases[] = {
      "<color=nosuch>x",         // unknown colour name
      "<color=#12345>x",         // bad hex length
      "<color=#GG0000>x",        // bad hex digit
      "</color>x",               // closing with nothing open
      "<b>x",                    // tag not understood
      "<sprite=\"S\">x",         // sprite without a name
      "<sprite=\"S\" name=>x",   // empty name
      "<sprite=\"S\" nam=\"a\">x",  // unknown attribute
      "<sprite=\"S name=\"a\">x",   // unbalanced quote
      "a < b",                   // a lone '<'
      "<<color=red>",            // '<' before a tag: only the first is literal
  };
  for (const char* c : cases) {
    RichText t = ParseRichText(c);
    if (std::string_view(c) == "<<color=red>") {
      EXPECT_EQ(t.plain, "<");
      continue;
    }
    EXPECT_EQ(t.plain, c);
    EXPECT_TRUE(t.sprites.empty()) << c;
    for (const auto& r : t.runs) EXPECT_EQ(r.color, std::nullopt) << c;
  }
  // An unclosed colour runs to the end.
  RichText open = ParseRichText("a<color=blue>bc");
  EXPECT_EQ(open.ColorAt(2), Color::FromRGB(0x0000FF));
}

TEST(WidgetsRichText, WrapsAroundInlineSprites) {
  // Sprites (U+FFFC) break like CJK characters.
  RichText t = ParseRichText("ab<sprite name=\"i\"><sprite name=\"j\">cd");
  auto lines = WrapText(t.plain, 40, true, FakeMeasure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(t.plain.substr(lines[0].begin, lines[0].end - lines[0].begin), "ab" + std::string(kObjectCharUtf8));
}
