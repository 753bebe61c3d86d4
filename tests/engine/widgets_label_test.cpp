// Labels and rich labels drawn by the real renderer, headless: CJK glyphs
// land where the alignment puts them, wrapping with the real font, colour
// runs and inline sprites.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/render/Fonts.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Counts pixels of the captured frame in a design-space rectangle that pass a test.
int CountPixels(Harness& h, Rect r, const std::function<bool(Uint8, Uint8, Uint8)>& pass) {
  SDL_Surface* s = h.GetApp().Capture();
  if (!s) return -1;
  int n = 0;
  const float sx = s->w / 1080.0f, sy = s->h / 1920.0f;
  for (int y = static_cast<int>((1920 - r.y - r.height) * sy); y < static_cast<int>((1920 - r.y) * sy); ++y)
    for (int x = static_cast<int>(r.x * sx); x < static_cast<int>((r.x + r.width) * sx); ++x) {
      if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
      Uint32 px = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
      Uint8 R, G, B, A;
      SDL_GetRGBA(px, s->format, &R, &G, &B, &A);
      if (pass(R, G, B)) ++n;
    }
  SDL_FreeSurface(s);
  return n;
}
bool Bright(Uint8 r, Uint8 g, Uint8 b) { return r > 128 && g > 128 && b > 128; }
bool Red(Uint8 r, Uint8 g, Uint8 b) { return r > 160 && g < 80 && b < 80; }

View* Place(View* parent, const char* name, Rect r) {
  View* v = parent->CreateChild(name);
  v->Rect().Place({0, 0}, r.Size(), r.Min());
  return v;
}

}  // namespace

class WidgetsLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    if (!Fonts::Get(40)) GTEST_SKIP() << "no CJK font installed";
  }
  Harness h;
};

TEST_F(WidgetsLabel, DrawsCjkGlyphsWhereTheAlignmentPutsThem) {
  Label* left = Place(h.Root(), "Left", {40, 1500, 1000, 200})->AddComponent<Label>();
  left->SetText("高考倒计时");
  left->fontSize = 80;
  Label* right = Place(h.Root(), "Right", {40, 1000, 1000, 200})->AddComponent<Label>();
  right->SetText("高考");
  right->fontSize = 80;
  right->alignment = TextAlign::MiddleRight;
  h.Step();
  // Upper-left: ink in the top-left part, none on the right.
  EXPECT_GT(CountPixels(h, {40, 1600, 400, 100}, Bright), 500);
  EXPECT_EQ(CountPixels(h, {600, 1500, 440, 200}, Bright), 0);
  // Middle-right: two glyphs (about 160 wide) at the right end, centred vertically.
  EXPECT_GT(CountPixels(h, {860, 1040, 180, 120}, Bright), 500);
  EXPECT_EQ(CountPixels(h, {40, 1000, 700, 200}, Bright), 0);
  EXPECT_EQ(CountPixels(h, {40, 1000, 1000, 30}, Bright), 0);
  // Invisible when faded out.
  left->color.a = 0;
  h.Step();
  EXPECT_EQ(CountPixels(h, {40, 1500, 1000, 200}, Bright), 0);
}

TEST_F(WidgetsLabel, WrapsAndTruncatesWithTheRealFont) {
  Label* l = Place(h.Root(), "L", {0, 0, 300, 120})->AddComponent<Label>();
  l->fontSize = 50;
  l->SetText("高考倒计时一百天，加油！");
  const auto& lines = l->Lines();
  ASSERT_GE(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_LE(line.width, 300.5f);
  // No line starts with the full-width comma or exclamation mark.
  for (const auto& line : lines) {
    std::string_view s = std::string_view(l->DisplayText()).substr(line.begin, line.end - line.begin);
    EXPECT_NE(s.substr(0, 3), "，");
    EXPECT_NE(s.substr(0, 3), "！");
  }
  size_t all = lines.size();
  l->truncate = true;
  EXPECT_LT(l->Lines().size(), all);
  EXPECT_EQ(l->Lines().size(), LinesThatFit(all, l->LineHeight(), 1, 120));
  // The preferred size of one unwrapped line matches its measure.
  Vec2 pref = l->PreferredSize();
  EXPECT_NEAR(pref.x, l->GetFont()->MeasureWidth(l->DisplayText()), 0.5f);
  EXPECT_NEAR(pref.y, l->LineHeight(), 1e-3f);
  // Carets walk along the first line.
  EXPECT_FLOAT_EQ(l->CaretPosition(0).x, l->Lines()[0].topLeft.x);
  EXPECT_GT(l->CaretPosition(3).x, l->CaretPosition(0).x);
}

TEST_F(WidgetsLabel, RichLabelColoursRunsAndDrawsInlineSprites) {
  View* bg = Place(h.Root(), "Bg", {0, 0, 1080, 1920});
  bg->AddComponent<Image>()->color = Color::Black();
  RichLabel* r = Place(h.Root(), "Rich", {40, 1200, 1000, 150})->AddComponent<RichLabel>();
  r->fontSize = 80;
  r->SetText("<sprite=\"ResIconSpriteAsset\" name=\"chinese\">学<color=red>数学</color>");
  ASSERT_TRUE(r->InlineSprite(0));
  Vec2 icon = r->InlineSpriteSize(0);
  EXPECT_FLOAT_EQ(icon.y, 80 * r->spriteScale);
  // The line is the icon plus three glyphs wide.
  EXPECT_NEAR(r->Lines()[0].width, icon.x + r->GetFont()->MeasureWidth("学数学"), 1.0f);
  h.Step();
  const float textX = 40 + icon.x + r->GetFont()->MeasureWidth("学");
  // Red glyphs after the first character, none before.
  EXPECT_GT(CountPixels(h, {textX, 1200, 170, 150}, Red), 300);
  EXPECT_EQ(CountPixels(h, {40 + icon.x, 1200, textX - 40 - icon.x - 2, 150}, Red), 0);
  EXPECT_NE(h.Screenshot("widgets_rich_label"), "");
  // The icon draws something in its slot.
  EXPECT_GT(CountPixels(h, {40, 1200, icon.x, 150}, [](Uint8 r, Uint8 g, Uint8 b) { return r + g + b > 60; }), 500);
}

TEST_F(WidgetsLabel, RichLabelMissingSpriteWarnsAndTakesNoRoom) {
  RichLabel* r = Place(h.Root(), "Rich", {0, 0, 1000, 100})->AddComponent<RichLabel>();
  r->SetText("a<sprite=\"ResIconSpriteAsset\" name=\"nosuch\">b");
  EXPECT_TRUE(h.Log().Contains(LogLevel::Warning, "nosuch"));
  EXPECT_EQ(r->InlineSprite(0), nullptr);
  EXPECT_NEAR(r->Lines()[0].width, r->GetFont()->MeasureWidth("a") + r->GetFont()->MeasureWidth("b"), 0.5f);
}

TEST_F(WidgetsLabel, ShadowAndOutlineDrawUnderTheText) {
  View* bg = Place(h.Root(), "Bg", {0, 0, 1080, 1920});
  bg->AddComponent<Image>()->color = {1, 0, 0, 1};
  Label* l = Place(h.Root(), "L", {100, 1000, 800, 200})->AddComponent<Label>();
  l->fontSize = 100;
  l->SetText("高考");
  auto dark = [](Uint8 r, Uint8 g, Uint8 b) { return r < 60 && g < 60 && b < 60; };
  h.Step();
  EXPECT_EQ(CountPixels(h, {100, 1000, 800, 200}, dark), 0);
  l->effect = Label::Effect::Shadow;
  l->effectColor = Color::Black();
  l->effectDistance = {8, -8};
  EXPECT_GT(CountPixels(h, {100, 1000, 800, 200}, dark), 300);
  l->effect = Label::Effect::Outline;
  l->effectDistance = {4, -4};
  EXPECT_GT(CountPixels(h, {100, 1000, 800, 200}, dark), 300);
  // Fading the label fades its effect too.
  l->color.a = 0;
  EXPECT_EQ(CountPixels(h, {100, 1000, 800, 200}, dark), 0);
}

TEST_F(WidgetsLabel, GlyphModifierGetsOneQuadPerCharacterAndMovesThem) {
  Label* l = Place(h.Root(), "L", {100, 1000, 800, 200})->AddComponent<Label>();
  l->fontSize = 100;
  l->SetText("高考 ab");
  size_t seen = 0;
  std::vector<float> lefts;
  l->glyphModifier = [&](std::vector<Label::GlyphQuad>& quads) {
    seen = quads.size();
    lefts.clear();  // every drawn frame calls it
    for (auto& q : quads) {
      lefts.push_back(q.corners[0].x);
      for (auto& c : q.corners) c.y -= 600;  // drop the whole line by 600
    }
  };
  h.Step();
  EXPECT_EQ(CountPixels(h, {100, 1000, 800, 200}, Bright), 0);
  EXPECT_GT(CountPixels(h, {100, 400, 800, 200}, Bright), 500);
  EXPECT_EQ(seen, 4u);  // the space has no quad
  ASSERT_EQ(lefts.size(), 4u);
  for (size_t k = 1; k < lefts.size(); ++k) EXPECT_GT(lefts[k], lefts[k - 1]);
}

namespace {
// Shifts every glyph quad right by 500, counting the calls.
struct ShiftEffect : ITextEffect {
  int calls = 0;
  size_t vertices = 0;
  void ModifyMesh(const Label&, Mesh& mesh) override {
    ++calls;
    vertices = mesh.vertices.size();
    for (auto& v : mesh.vertices) v.x += 500;
  }
};
}  // namespace

TEST_F(WidgetsLabel, TextEffectGetsGlyphAndSpriteQuadsOnRebuildsOnly) {
  RichLabel* l = Place(h.Root(), "L", {40, 1000, 500, 200})->AddComponent<RichLabel>();
  l->fontSize = 80;
  l->SetText("语<sprite=\"ResIconSpriteAsset\" name=\"math\"><color=red>文</color>");
  ShiftEffect shift;
  l->SetTextEffect(&shift);
  h.Step(1.0f / 60, true);
  // Three quads in text order: the glyph, the sprite (its own texture), the red glyph.
  const Mesh& m = l->BuildTextMesh();
  ASSERT_EQ(m.VertexCount(), 12);
  EXPECT_EQ(shift.vertices, 12u);
  EXPECT_TRUE(m.Valid());
  ASSERT_TRUE(l->QuadTexture(1));
  EXPECT_EQ(l->QuadTexture(1), l->InlineSprite(0)->texture);
  EXPECT_LT(m.vertices[0].x, m.vertices[4].x);
  EXPECT_LT(m.vertices[4].x, m.vertices[8].x);
  EXPECT_EQ(m.colors[8], Color32::From(Color::FromRGB(0xFF0000)));
  EXPECT_EQ(m.colors[4].r, 255);  // sprites untinted
  // Drawn where the effect put it.
  EXPECT_EQ(CountPixels(h, {40, 1000, 480, 200}, Red), 0);
  EXPECT_GT(CountPixels(h, {540, 1000, 500, 200}, Red), 100);
  // Still frames rebuild nothing; a new text or colour rebuilds once.
  for (int k = 0; k < 5; ++k) h.Step(1.0f / 60, true);
  EXPECT_EQ(shift.calls, 1);
  l->SetText("语文");
  l->color = {0.9f, 0.9f, 0.9f, 1};
  h.Step(1.0f / 60, true);
  EXPECT_EQ(shift.calls, 2);
  EXPECT_EQ(l->BuildTextMesh().VertexCount(), 8);
  l->SetTextEffect(nullptr);
}
