#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/render/FontNames.h"
#include "engine/render/Fonts.h"
#include "engine/render/IOpacity.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/Scene.h"
#include "support/TestFolders.h"

using namespace engine;

namespace {

// A plain filled quad over the view's rectangle.
struct Fill : Graphic {
  TexturePtr texture;
  explicit Fill(Color c) { color = c; }
  void Draw(DrawContext& ctx) override { ctx.DrawLocalQuad(texture.get(), ctx.localRect, 0, 0, 1, 1, color); }
};

struct Fade : Component, IOpacity {
  float alpha;
  explicit Fade(float a) : alpha(a) {}
  float Alpha() const override { return alpha; }
};

// Pixel (x, y) of an RGBA32 surface, y down.
SDL_Color At(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

void ExpectColor(SDL_Color got, int r, int g, int b, const char* where) {
  EXPECT_NEAR(got.r, r, 3) << where;
  EXPECT_NEAR(got.g, g, 3) << where;
  EXPECT_NEAR(got.b, b, 3) << where;
}

View* Box(View* parent, const char* name, Vec2 pos, Vec2 size, Color c) {
  View* v = parent->CreateChild(name);
  v->Rect().Place({0, 0}, size, pos);
  v->Rect().pivot = {0.5f, 0.5f};
  v->AddComponent<Fill>(c);
  return v;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppConfig c;
    c.headless = true;
    ASSERT_TRUE(app.Init(c));
  }
  App app;
};

}  // namespace

TEST(UIScaler, MatchRuleFollowsTheScreenRatio) {
  struct Case {
    int w, h;
    float authored, match;
  } cases[] = {
      {1080, 1920, 0.3f, 0.3f},  // 0.5625 keeps the authored factor
      {1080, 2340, 0.3f, 0.0f},  // ~0.46 matches width
      {1536, 2048, 0.3f, 1.0f},  // 0.75 matches height
      {600, 1000, 0.3f, 0.3f},   // exactly 0.6 keeps it
      {500, 1000, 0.7f, 0.7f},   // exactly 0.5 keeps it
      {601, 1000, 0.3f, 1.0f},
      {499, 1000, 0.3f, 0.0f},
  };
  for (const Case& k : cases)
    EXPECT_FLOAT_EQ(UIScaler::MatchForScreen(k.w, k.h, k.authored), k.match) << k.w << "x" << k.h;
}

TEST(UIScaler, CanvasGrowsInTheUnmatchedDirection) {
  struct Case {
    int w, h;
    float match, scale, canvasW, canvasH;
  } cases[] = {
      {1080, 1920, 0.5f, 1.0f, 1080, 1920},
      {540, 960, 0.5f, 0.5f, 1080, 1920},
      {1080, 2340, 0.0f, 1.0f, 1080, 2340},
      {1536, 2048, 1.0f, 2048.0f / 1920, 1440, 1920},
      // Halfway in log space: the geometric mean of the two scales.
      {2160, 1920, 0.5f, 1.41421356f, 2160 / 1.41421356f, 1920 / 1.41421356f},
  };
  for (const Case& k : cases) {
    UIScaler s({1080, 1920}, k.match);
    s.SetScreenSize(k.w, k.h);
    EXPECT_NEAR(s.PixelsPerUnit(), k.scale, 1e-4) << k.w << "x" << k.h;
    EXPECT_NEAR(s.CanvasSize().x, k.canvasW, 0.05) << k.w << "x" << k.h;
    EXPECT_NEAR(s.CanvasSize().y, k.canvasH, 0.05) << k.w << "x" << k.h;
  }
}

TEST(UIScaler, WindowAndDesignMapBothWaysWithYFlipped) {
  UIScaler s({1080, 1920}, 0.0f);
  s.SetScreenSize(540, 1170);  // scale 0.5, canvas 1080 x 2340
  Vec2 d = s.WindowToDesign({0, 0});
  EXPECT_NEAR(d.x, 0, 1e-3);
  EXPECT_NEAR(d.y, 2340, 1e-3);  // the window's top-left is the canvas's top
  d = s.WindowToDesign({270, 1170});
  EXPECT_NEAR(d.x, 540, 1e-3);
  EXPECT_NEAR(d.y, 0, 1e-3);
  Vec2 w = s.DesignToWindow(s.WindowToDesign({123.5f, 456.25f}));
  EXPECT_NEAR(w.x, 123.5f, 1e-3);
  EXPECT_NEAR(w.y, 456.25f, 1e-3);
  // A minimised window (0 x 0) keeps the last usable mapping.
  s.SetScreenSize(0, 0);
  EXPECT_NEAR(s.PixelsPerUnit(), 0.5f, 1e-6);
}

TEST_F(RenderTest, QuadsLandWhereTheTreePutsThemWithRotationTiltAndAlpha) {
  View* root = app.GetScene().Root();
  // Plain: red 200 x 100 centred at (300, 1700) design, i.e. pixel y = 220.
  Box(root, "Plain", {300, 1700}, {200, 100}, Color::FromRGB(0xFF0000));
  // Rotated 90 degrees: a 400 x 40 bar becomes 40 wide, 400 tall.
  View* rot = Box(root, "Rotated", {800, 1500}, {400, 40}, Color::FromRGB(0x00FF00));
  rot->Rect().localEulerAngles = {0, 0, 90};
  // Tilted 60 degrees about y: a 400 wide card shows 200 wide.
  View* tilt = Box(root, "Tilted", {540, 900}, {400, 300}, Color::FromRGB(0x0000FF));
  tilt->Rect().localEulerAngles = {0, 60, 0};
  // Half alpha from a fading ancestor, white over the black clear colour.
  View* group = root->CreateChild("Group");
  group->Rect().Stretch();
  group->AddComponent<Fade>(0.5f);
  Box(group, "Half", {540, 300}, {200, 200}, Color::White());
  // Fully faded subtree: not drawn at all.
  View* gone = root->CreateChild("Gone");
  gone->Rect().Stretch();
  gone->AddComponent<Fade>(0.0f);
  Box(gone, "Hidden", {100, 100}, {100, 100}, Color::White());
  // An inactive view draws nothing.
  Box(root, "Inactive", {1000, 100}, {100, 100}, Color::White())->SetActive(false);

  ASSERT_TRUE(app.Screenshot((TestFolders::OutputDir() + "/render_quads.png")));
  SDL_Surface* s = app.Capture();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 1080);
  ASSERT_EQ(s->h, 1920);
  ExpectColor(At(s, 300, 220), 255, 0, 0, "plain centre");
  ExpectColor(At(s, 300 - 95, 220 - 45), 255, 0, 0, "plain inside corner");
  ExpectColor(At(s, 300 - 105, 220), 0, 0, 0, "plain left of edge");
  ExpectColor(At(s, 300, 220 + 55), 0, 0, 0, "plain below edge");
  // Rotated bar: 420 px up its long side, narrow across.
  ExpectColor(At(s, 800, 420 - 190), 0, 255, 0, "rotated top end");
  ExpectColor(At(s, 800 + 30, 420), 0, 0, 0, "rotated beside");
  // Tilt foreshortens: inside at +-95, outside at +-110.
  ExpectColor(At(s, 540 + 95, 1020), 0, 0, 255, "tilted inside");
  ExpectColor(At(s, 540 + 110, 1020), 0, 0, 0, "tilted outside");
  ExpectColor(At(s, 540, 1020 + 145), 0, 0, 255, "tilted keeps height");
  ExpectColor(At(s, 540, 1620), 128, 128, 128, "half alpha");
  ExpectColor(At(s, 100, 1820), 0, 0, 0, "faded out");
  ExpectColor(At(s, 1000, 1820), 0, 0, 0, "inactive");
  SDL_FreeSurface(s);
}

TEST_F(RenderTest, LaterSiblingsDrawOverEarlierOnes) {
  View* root = app.GetScene().Root();
  Box(root, "Under", {540, 960}, {300, 300}, Color::FromRGB(0xFF0000));
  View* over = Box(root, "Over", {540, 960}, {100, 100}, Color::FromRGB(0x00FF00));
  Box(over, "Child", {50, 50}, {20, 20}, Color::FromRGB(0x0000FF));  // centre of Over
  SDL_Surface* s = app.Capture();
  ASSERT_NE(s, nullptr);
  ExpectColor(At(s, 540, 960), 0, 0, 255, "child on top");
  ExpectColor(At(s, 540 + 30, 960), 0, 255, 0, "later sibling over earlier");
  ExpectColor(At(s, 540 + 100, 960), 255, 0, 0, "earlier sibling");
  SDL_FreeSurface(s);
  // The software renderer gets one call per quad (its fastest way).
  EXPECT_EQ(app.GetRenderer().LastStats().quads, 3);
  EXPECT_EQ(app.GetRenderer().LastStats().geometryCalls, 3);
}

TEST_F(RenderTest, OverlaysDrawOverTheWholeSceneInTheirOrderInScreenshots) {
  View* root = app.GetScene().Root();
  Box(root, "Game", {540, 960}, {1080, 1920}, Color::FromRGB(0xFF0000));
  Box(root, "TopLayer", {540, 960}, {600, 600}, Color::FromRGB(0x00FF00));  // the game's last child
  Scene console;  // an overlay's own tree: a blue panel in the middle
  Box(console.Root(), "Panel", {540, 960}, {400, 400}, Color::FromRGB(0x0000FF));
  // Added first but ordered higher: drawn last, straight in design space.
  app.AddOverlay("marker", [](Renderer& r) {
    DrawContext& ctx = r.Immediate();
    ctx.DrawLocalQuad(nullptr, {700, 900, 100, 100}, 0, 0, 1, 1, Color::FromRGB(0xFFFF00));
  }, 5);
  app.AddOverlay("console", [&](Renderer& r) { r.DrawTree(console.Root()); });
  const std::string path = TestFolders::OutputDir() + "/overlay_on_top.png";
  ASSERT_TRUE(app.Screenshot(path));
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(shot);
  ASSERT_NE(s, nullptr);
  // Screen y is down: design y 960 is row 960, design y 950 is row 970.
  ExpectColor(At(s, 100, 100), 255, 0, 0, "the game");
  ExpectColor(At(s, 290, 960), 0, 255, 0, "the game's top layer beside the panel");
  ExpectColor(At(s, 540, 960), 0, 0, 255, "the console's panel over the top layer");
  ExpectColor(At(s, 720, 970), 255, 255, 0, "the higher overlay over the console");
  SDL_FreeSurface(s);
  EXPECT_EQ(app.GetRenderer().LastStats().quads, 4);  // the frame's, scene and overlays

  // Replaced under its name, removed, and removed by another overlay during
  // the pass (its owner may be gone): not drawn.
  app.AddOverlay("marker", [&](Renderer&) { app.RemoveOverlay("console"); }, -1);
  s = app.Capture();
  ASSERT_NE(s, nullptr);
  ExpectColor(At(s, 540, 960), 0, 255, 0, "removed while the pass ran");
  ExpectColor(At(s, 720, 970), 0, 255, 0, "the marker replaced");
  SDL_FreeSurface(s);
  app.RemoveOverlay("marker");
  s = app.Capture();
  ASSERT_NE(s, nullptr);
  ExpectColor(At(s, 540, 960), 0, 255, 0, "no overlays");
  SDL_FreeSurface(s);
}

TEST_F(RenderTest, MeshIndicesOutOfRangeAreRefused) {
  struct BadMesh : Graphic {
    void Draw(DrawContext& ctx) override {
      Vertex v[3] = {{{0, 0}, Color::White(), {0, 0}}, {{500, 0}, Color::White(), {0, 0}},
                     {{0, 500}, Color::White(), {0, 0}}};
      int idx[3] = {0, 1, 7};
      ctx.DrawMesh(nullptr, v, 3, idx, 3);
      int good[3] = {0, 1, 2};
      ctx.DrawMesh(nullptr, v, 3, good, 3);
    }
  };
  app.GetScene().Root()->CreateChild("Mesh")->AddComponent<BadMesh>();
  Log::Capture log;
  SDL_Surface* s = app.Capture();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "index out of range"));
  ExpectColor(At(s, 50, 1920 - 50), 255, 255, 255, "good mesh drawn");
  SDL_FreeSurface(s);
  EXPECT_EQ(app.GetRenderer().LastStats().meshes, 1);
}

TEST_F(RenderTest, CjkTextRendersAndIsCachedPerFontAndString) {
  Font* font = Fonts::Get(48, false);
  ASSERT_NE(font, nullptr) << "the CJK font is missing";
  EXPECT_EQ(Fonts::Get(48, false), font);
  Font* bold = Fonts::Get(48, true);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, font);
  auto face = Fonts::Face(false);
  ASSERT_TRUE(face.has_value());

  // Wide glyphs: two CJK characters are about two ems wide.
  EXPECT_NEAR(font->MeasureWidth("高考"), 96, 8);
  EXPECT_GT(font->LineHeight(), 48);
  EXPECT_EQ(font->MeasureWidth(""), 0);

  TexturePtr t = TextCache::Get(font, "高考加油");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TextCache::Get(font, "高考加油"), t);
  EXPECT_NE(TextCache::Get(bold, "高考加油"), t);
  EXPECT_EQ(TextCache::Get(font, ""), nullptr);

  // Drawn white on black: the glyphs cover a fair share of their box.
  struct Text : Graphic {
    TexturePtr tex;
    void Draw(DrawContext& ctx) override { ctx.DrawLocalQuad(tex.get(), ctx.localRect, 0, 0, 1, 1, color); }
  };
  View* v = app.GetScene().Root()->CreateChild("Text");
  v->Rect().Place({0, 0}, {t->designWidth, t->designHeight}, {0, 0});
  v->AddComponent<Text>()->tex = t;
  SDL_Surface* s = app.Capture();
  ASSERT_NE(s, nullptr);
  int lit = 0;
  for (int y = 1920 - t->height; y < 1920; ++y)
    for (int x = 0; x < t->width; ++x)
      if (At(s, x, y).r > 128) ++lit;
  SDL_FreeSurface(s);
  EXPECT_GT(lit, t->width * t->height / 10);
}

TEST_F(RenderTest, TextCacheDropsTheLeastRecentlyUsedLine) {
  Font* font = Fonts::Get(32, false);
  ASSERT_NE(font, nullptr);
  size_t old = TextCache::Capacity();
  TextCache::Clear();
  TextCache::SetCapacity(2);
  TexturePtr a = TextCache::Get(font, "一");
  TexturePtr b = TextCache::Get(font, "二");
  EXPECT_EQ(TextCache::Get(font, "一"), a);  // "一" is now the most recent
  TextCache::Get(font, "三");                // evicts "二"
  EXPECT_EQ(TextCache::Size(), 2u);
  EXPECT_EQ(TextCache::Get(font, "一"), a);
  EXPECT_NE(TextCache::Get(font, "二"), b);  // made again
  TextCache::SetCapacity(old);
}

// The lines' pixels count too: past the byte budget the oldest lines go,
// the newest always stays.
TEST_F(RenderTest, TextCacheKeepsItsLinesWithinItsByteBudget) {
  Font* font = Fonts::Get(32, false);
  ASSERT_NE(font, nullptr);
  const size_t saved = TextCache::ByteBudget();
  TextCache::Clear();
  TexturePtr a = TextCache::Get(font, "一二三");
  const size_t line = size_t(a->width) * size_t(a->height) * 4;
  TextCache::SetByteBudget(line * 2);
  TextCache::Get(font, "四五六");
  EXPECT_EQ(TextCache::Size(), 2u);
  TextCache::Get(font, "七八九");  // the first goes
  EXPECT_EQ(TextCache::Size(), 2u);
  EXPECT_LE(TextCache::Bytes(), line * 2);
  EXPECT_NE(TextCache::Get(font, "一二三"), a);
  TextCache::SetByteBudget(1);
  EXPECT_EQ(TextCache::Size(), 1u);
  TextCache::SetByteBudget(saved);
}

// Fonts of many sizes share a few openings of the face, each set to the size
// asked for; a line drawn after the opening served other sizes is the same
// pixels as one drawn from a fresh opening, and its measures are the same.
TEST_F(RenderTest, FontsOfEverySizeShareAFewOpeningsOfTheFace) {
  Fonts::Clear();
  Fonts::SetOpeningsPerFace(1);
  auto pixels = [](Font* f) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f->Ttf(), "考试年", SDL_Color{255, 255, 255, 255});
    std::vector<uint8_t> out;
    for (int y = 0; s && y < s->h; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      out.insert(out.end(), row, row + s->w * 4);
    }
    if (s) SDL_FreeSurface(s);
    return out;
  };
  Font* first = Fonts::Get(30, false);
  ASSERT_NE(first, nullptr);
  const std::vector<uint8_t> fresh = pixels(first);
  const float width = first->MeasureWidth("考试年"), height = first->LineHeight();
  for (float size : {20.0f, 44.0f, 52.0f, 36.0f}) {
    Font* other = Fonts::Get(size, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->PixelSize(), int(size));
    EXPECT_GT(other->MeasureWidth("考试年"), 0);
  }
  EXPECT_EQ(Fonts::Count(), 5u);
  EXPECT_EQ(Fonts::OpenFaces(), 1u);
  EXPECT_EQ(pixels(first), fresh);
  EXPECT_FLOAT_EQ(first->MeasureWidth("考试年"), width);
  EXPECT_FLOAT_EQ(first->LineHeight(), height);
  Fonts::SetOpeningsPerFace(2);
  Fonts::Clear();
}

TEST_F(RenderTest, FontsFollowThePixelsPerUnit) {
  Font* atOne = Fonts::Get(40, false);
  ASSERT_NE(atOne, nullptr);
  UIScaler& sc = UIScaler::Main();
  sc.SetScreenSize(540, 960);  // half scale
  Font* atHalf = Fonts::Get(40, false);
  ASSERT_NE(atHalf, nullptr);
  EXPECT_EQ(atHalf->PixelSize(), 20);
  EXPECT_EQ(atOne->PixelSize(), 40);
  // Measured in design units, the same text is about as wide at both scales.
  EXPECT_NEAR(atHalf->MeasureWidth("考试"), atOne->MeasureWidth("考试"), 4);
  sc.SetScreenSize(1080, 1920);
}

TEST(FontNames, NameTablesAgreeWithTheLoadedFacesAndDamageIsContained) {
  auto face = Fonts::Face(false);
  ASSERT_TRUE(face.has_value()) << "the CJK font is missing";
  std::vector<FaceNames> names = ReadFaceNames(face->path);
  ASSERT_GT(names.size(), size_t(face->index));
  EXPECT_EQ(names[face->index].family, "Noto Sans CJK SC");
  EXPECT_EQ(names[face->index].style, "Regular");
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFontIndex(face->path.c_str(), 12, face->index);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(TTF_FontFaceFamilyName(f), "Noto Sans CJK SC");
  TTF_CloseFont(f);
  TTF_Quit();

  // Cut copies of the collection and a file that is no font at all.
  std::string dir = TestFolders::OutputDir();
  std::ifstream in(face->path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  for (size_t cut : {size_t(8), size_t(60), size_t(700), size_t(4096)}) {
    std::string p = dir + "/cut_font.ttc";
    std::ofstream(p, std::ios::binary) << head.substr(0, cut);
    for (const FaceNames& n : ReadFaceNames(p)) EXPECT_TRUE(n.family.empty()) << cut;
  }
  std::ofstream(dir + "/not_font.ttc") << "hello";
  EXPECT_TRUE(ReadFaceNames(dir + "/not_font.ttc").empty());
  EXPECT_TRUE(ReadFaceNames(dir + "/no_such_file.ttc").empty());
}

TEST(Fonts, AnOverrideNamesTheFileAndFace) {
  auto face = Fonts::Face(false);
  ASSERT_TRUE(face.has_value());
  Fonts::SetOverride(face->path + ":" + std::to_string(face->index));
  auto over = Fonts::Face(true);  // both weights come from the override
  ASSERT_TRUE(over.has_value());
  EXPECT_EQ(over->path, face->path);
  EXPECT_EQ(over->index, face->index);
  Fonts::SetOverride("/some/dir:with/colon.ttf");
  EXPECT_EQ(Fonts::Face(false)->path, "/some/dir:with/colon.ttf");
  EXPECT_EQ(Fonts::Face(false)->index, 0);
  Fonts::SetOverride("");
  EXPECT_EQ(Fonts::Face(false)->path, face->path);
}

TEST_F(RenderTest, BigTexturedQuadsStayInsideTheirTexture) {
  // A full-screen quad from a big texture: the size where the software
  // triangle blitter's fixed-point maths used to overflow. Tilted it is
  // drawn as triangles (split); upright, as one copy (not split).
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(src, nullptr);
  SDL_FillRect(src, nullptr, SDL_MapRGBA(src->format, 200, 40, 10, 255));
  View* v = Box(app.GetScene().Root(), "Backdrop", {540, 960}, {1080, 1920}, Color::White());
  v->GetComponent<Fill>()->texture = app.GetRenderer().CreateTexture(src, "big");
  SDL_FreeSurface(src);
  for (float angle : {0.5f, 0.0f}) {
    v->Rect().localEulerAngles = {0, 0, angle};
    SDL_Surface* s = app.Capture();
    ASSERT_NE(s, nullptr);
    int wrong = 0;
    for (int y = 40; y < 1880; y += 37)
      for (int x = 40; x < 1040; x += 29) {
        SDL_Color c = At(s, x, y);
        if (std::abs(c.r - 200) > 3 || std::abs(c.g - 40) > 3 || std::abs(c.b - 10) > 3) ++wrong;
      }
    SDL_FreeSurface(s);
    EXPECT_EQ(wrong, 0) << "at " << angle << " degrees";
  }
}

// Deferred textures: whether a worker or the drawing thread makes the
// pixels, each is made exactly once and uploaded at its own size; a failure
// is logged once, when the texture is used.
TEST(DeferredTextures, WorkersAndTheDrawingThreadShareTheWorkOnce) {
  AppConfig c;
  c.headless = true;
  App app;
  ASSERT_TRUE(app.Init(c));
  constexpr int kCount = 48;
  std::array<std::atomic<int>, kCount> runs{};
  std::vector<TexturePtr> textures;
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  // GCC 12 at -O3 reports a false overlap (-Wrestrict) inside libstdc++'s "x" + std::string&& here.
  for (int i = 0; i < kCount; ++i)
    textures.push_back(std::make_shared<Texture>(8 + i, 4, "t" + std::to_string(i), [&runs, i] {
      ++runs[i];
      if (i == 5) return Texture::Pixels{nullptr, "no pixels for t5"};
      return Texture::Pixels{SDL_CreateRGBSurfaceWithFormat(0, 8 + i, 4, 32, SDL_PIXELFORMAT_RGBA32), {}};
    }));
#pragma GCC diagnostic pop
  Texture::StartBackgroundWork();
  Log::Capture log;
  for (int i = kCount - 1; i >= 0; --i) {  // against the workers' order
    SCOPED_TRACE(i);
    SDL_Texture* sdl = textures[i]->Sdl();
    EXPECT_TRUE(textures[i]->Ready());
    if (i == 5) {
      EXPECT_EQ(sdl, nullptr);
      continue;
    }
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(textures[i]->Sdl(), sdl);
    int w = 0, h = 0;
    SDL_QueryTexture(sdl, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8 + i);
    EXPECT_EQ(h, 4);
  }
  EXPECT_EQ(textures[5]->Sdl(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no pixels for t5"));
  Texture::StopBackgroundWork();
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(runs[i].load(), 1) << i;

  // With the workers stopped, a new one is made when first used.
  bool made = false;
  Texture late(2, 2, "late", [&made] {
    made = true;
    return Texture::Pixels{SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32), {}};
  });
  EXPECT_FALSE(made);
  EXPECT_NE(late.Sdl(), nullptr);
  EXPECT_TRUE(made);
}

// Pictures the workers made are uploaded between frames (a screen behind a
// cover is on the GPU before it shows): once each, the dropped ones skipped,
// a failure still reported when the texture is used.
TEST(DeferredTextures, MadePicturesAreUploadedBetweenFrames) {
  AppConfig c;
  c.headless = true;
  App app;
  ASSERT_TRUE(app.Init(c));
  std::atomic<int> runs{0};
  auto make = [&runs](int w, bool fail) {
    std::string key = "up";
    key += std::to_string(w);
    return std::make_shared<Texture>(w, 2, key, [&runs, w, fail] {
      ++runs;
      if (fail) return Texture::Pixels{nullptr, "no pixels for the failing one"};
      return Texture::Pixels{SDL_CreateRGBSurfaceWithFormat(0, w, 2, 32, SDL_PIXELFORMAT_RGBA32), {}};
    });
  };
  TexturePtr kept = make(3, false), failing = make(4, true), dropped = make(5, false);
  Texture::StartBackgroundWork();
  for (int k = 0; k < 500 && runs.load() < 3; ++k) SDL_Delay(2);
  ASSERT_EQ(runs.load(), 3);
  dropped.reset();
  // A worker files what it made just after making it; only the kept one is
  // uploaded (the failing one has no pixels).
  int uploaded = 0;
  for (int k = 0; k < 500 && uploaded == 0; ++k, SDL_Delay(2)) uploaded += Texture::UploadReady(1.0);
  SDL_Delay(20);
  uploaded += Texture::UploadReady(1.0);
  EXPECT_EQ(uploaded, 1);
  Log::Capture log;
  SDL_Texture* sdl = kept->Sdl();
  ASSERT_NE(sdl, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(sdl, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(kept->Sdl(), sdl);
  EXPECT_EQ(failing->Sdl(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no pixels for the failing one"));
  EXPECT_EQ(runs.load(), 3);  // nothing made twice
  Texture::StopBackgroundWork();
}

// On the software renderer an upright quad of one colour is drawn as SDL
// draws a rectangle (a fill or a copy, several times faster than its
// triangles, which also take a scratch surface when blended), and an opaque
// picture is copied rather than blended unless faded: the pixels are those
// of the same rectangles drawn blended with SDL's own calls on a bare
// renderer, byte for byte.
TEST_F(RenderTest, UprightQuadsAreDrawnAsSdlRectangles) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 50, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture, nullptr);
  for (int i = 0; i < 50 * 30; ++i) static_cast<Uint32*>(picture->pixels)[i] = 0x80000000u | Uint32(i * 2654435761u >> 8);
  const TexturePtr texture = app.GetRenderer().CreateTexture(picture, "picture");
  // An opaque picture is copied unblended unless faded: the same pixels.
  SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 40, 60, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(solid, nullptr);
  for (int i = 0; i < 40 * 60; ++i) static_cast<Uint32*>(solid->pixels)[i] = 0xFF000000u | Uint32(i * 2246822519u >> 8);
  const TexturePtr opaque = app.GetRenderer().CreateTexture(solid, "solid");
  struct Case {
    const char* what;
    SDL_Rect rect;  // pixels, y down
    bool textured;
    Color color;
    bool mirrored;
    bool solid = false;
  };
  const Case cases[] = {
      {"a blended fill", {100, 100, 300, 200}, false, {0.2f, 0.6f, 1, 0.6f}, false},
      {"a copy at the picture's size", {500, 120, 50, 30}, true, Color::White(), false},
      {"a copy scaled up", {40, 400, 400, 240}, true, Color::White(), false},
      {"a tinted copy", {600, 400, 300, 180}, true, {1, 0.6f, 0.2f, 0.8f}, false},
      {"a mirrored copy", {300, 900, 200, 120}, true, Color::White(), true},
      {"an opaque picture scaled up", {600, 700, 160, 240}, true, Color::White(), false, true},
      {"an opaque picture tinted", {800, 700, 40, 60}, true, {0.5f, 1, 0.8f, 1}, false, true},
      {"an opaque picture faded", {600, 1000, 200, 300}, true, {1, 1, 1, 0.6f}, false, true},
      {"a fill over the whole screen", {0, 0, 1080, 1920}, false, {0, 0, 0, 0.4f}, false},
  };
  View* root = app.GetScene().Root();
  for (const Case& c : cases) {
    const Vec2 centre{float(c.rect.x) + float(c.rect.w) / 2, 1920 - float(c.rect.y) - float(c.rect.h) / 2};
    View* v = Box(root, c.what, centre, {float(c.rect.w), float(c.rect.h)}, c.color);
    if (c.textured) v->GetComponent<Fill>()->texture = c.solid ? opaque : texture;
    if (c.mirrored) v->Rect().localScale = {-1, 1, 1};
  }
  SDL_Surface* drawn = app.Capture();
  ASSERT_NE(drawn, nullptr);

  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  ASSERT_NE(sdl, nullptr);
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, picture);
  SDL_Texture* u = SDL_CreateTextureFromSurface(sdl, solid);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(u, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  auto channel = [](float v) { return Uint8(v * 255 + 0.5f); };
  for (const Case& c : cases) {
    const Uint8 r = channel(c.color.r), g = channel(c.color.g), b = channel(c.color.b), a = channel(c.color.a);
    if (!c.textured) {
      SDL_SetRenderDrawColor(sdl, r, g, b, a);
      SDL_RenderFillRect(sdl, &c.rect);
      continue;
    }
    SDL_Texture* from = c.solid ? u : t;
    SDL_SetTextureColorMod(from, r, g, b);
    SDL_SetTextureAlphaMod(from, a);
    SDL_RenderCopyEx(sdl, from, nullptr, &c.rect, 0, nullptr, c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
  ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, expected->pixels, expected->pitch), 0);
  ASSERT_EQ(drawn->w, 1080);
  ASSERT_EQ(drawn->h, 1920);
  for (const Case& c : cases) {
    int differ = 0;
    for (int y = c.rect.y; y < c.rect.y + c.rect.h; ++y)
      differ += std::memcmp(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch + c.rect.x * 4,
                            static_cast<const Uint8*>(expected->pixels) + y * expected->pitch + c.rect.x * 4,
                            size_t(c.rect.w) * 4) != 0;
    EXPECT_EQ(differ, 0) << c.what << ": rows that differ";
  }
  SDL_DestroyTexture(t);
  SDL_DestroyTexture(u);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(screen);
  SDL_FreeSurface(expected);
  SDL_FreeSurface(drawn);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(solid);
}
