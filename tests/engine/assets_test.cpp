#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Image.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string Svg(int w, int h, const char* fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"" + fill + "\"/></svg>";
}

void WritePng(const fs::path& p, int w, int h) {
  fs::create_directories(p.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0);
  SDL_FreeSurface(s);
}

// Two roots: "generated" searched before "authored".
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppConfig c;
    c.headless = true;
    ASSERT_TRUE(app.Init(c));
    saved = Assets::Roots();
    dir = fs::temp_directory_path() / ("examyear_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    gen = dir / "generated";
    src = dir / "authored";
    WriteFile(src / "Textures/Cards/card.svg", Svg(120, 80, "#ff0000"));
    WritePng(src / "Textures/photo.png", 30, 20);
    WriteFile(src / "Textures/both.svg", Svg(10, 10, "#00ff00"));
    WritePng(src / "Textures/both.png", 99, 99);
    WritePng(gen / "Textures/shadowed.png", 7, 7);
    WriteFile(src / "Textures/shadowed.svg", Svg(50, 50, "#0000ff"));
    WriteFile(src / "Sprite Assets/Icons/math.svg", Svg(64, 64, "#123456"));
    WriteFile(src / "Sprite Assets/Icons/english.svg", Svg(32, 48, "#654321"));
    WriteFile(src / "Sprite Assets/Icons/notes.txt", "not a picture");
    WriteFile(src / "GameData/data_res.json", "{\"Res_0001\":{\"name\":\"语文\"}}");
    WriteFile(src / "Textures/broken.svg", "this is not svg");
    Assets::SetRoots({gen, src});
  }
  void TearDown() override {
    Assets::SetRoots(saved);
    fs::remove_all(dir);
  }
  App app;
  std::vector<fs::path> saved;
  fs::path dir, gen, src;
};

}  // namespace

TEST_F(AssetsTest, PicturesResolveByPathWithoutExtension) {
  TexturePtr svg = Assets::Texture("Textures/Cards/card");
  ASSERT_NE(svg, nullptr);
  EXPECT_EQ(svg->width, 120);
  EXPECT_EQ(svg->height, 80);
  EXPECT_EQ(Assets::Texture("Textures/Cards/card"), svg);  // cached

  TexturePtr png = Assets::Texture("Textures/photo");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width, 30);
  EXPECT_FLOAT_EQ(png->designHeight, 20);

  // SVG before PNG in one folder; the generated root before the authored one.
  EXPECT_EQ(Assets::Texture("Textures/both")->width, 10);
  EXPECT_EQ(Assets::Texture("Textures/shadowed")->width, 7);

  SpritePtr sp = Assets::Sprite("Textures/Cards/card");
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->name, "card");
  EXPECT_FLOAT_EQ(sp->width, 120);
  EXPECT_FLOAT_EQ(sp->height, 80);
}

TEST_F(AssetsTest, SvgIsRasterisedAtThePixelsPerUnit) {
  UIScaler::Main().SetScreenSize(2160, 3840);  // two pixels per unit
  TexturePtr t = Assets::Texture("Textures/Cards/card");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 240);
  EXPECT_EQ(t->height, 160);
  EXPECT_FLOAT_EQ(t->designWidth, 120);  // native size stays in design units
  EXPECT_FLOAT_EQ(t->designHeight, 80);
  UIScaler::Main().SetScreenSize(1080, 1920);
  EXPECT_EQ(Assets::Texture("Textures/Cards/card")->width, 120);  // redrawn for the new scale
}

// A resize that changes the scale draws every held picture again: the same
// Texture object, so the sprites and images holding it show the new raster.
TEST_F(AssetsTest, AResizeDrawsHeldPicturesAgainAtTheNewScale) {
  TexturePtr t = Assets::Texture("Textures/Cards/card");
  ASSERT_NE(t, nullptr);
  auto resize = [&](int w, int h) {
    engine::testing::PushWindowSize(w, h);
    app.Step(1.0f / 60, false);
  };
  struct Case {
    int w, h, width, height;
  };
  for (const Case& c : {Case{2160, 3840, 240, 160}, Case{3840, 1080, 68, 45}, Case{1080, 1920, 120, 80}}) {
    resize(c.w, c.h);
    EXPECT_EQ(t->width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(t->height, c.height) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(t->designWidth, 120);
    EXPECT_NE(t->Sdl(), nullptr);
    EXPECT_EQ(Assets::Texture("Textures/Cards/card"), t);
  }
}

// A picture shown much larger than its native size is drawn again at the
// size it is shown (a 120 x 80 picture over 480 x 320 units); one shown near
// its size, or smaller, keeps its raster.
TEST_F(AssetsTest, APictureShownLargerIsDrawnAtTheShownSize) {
  SpritePtr big = Assets::Sprite("Textures/Cards/card");
  SpritePtr small = Assets::Sprite("Textures/both");
  ASSERT_TRUE(big && small);
  auto place = [&](const char* name, SpritePtr sprite, Vec2 size) {
    View* v = app.GetScene().Root()->CreateChild(name);
    v->Rect().anchorMin = v->Rect().anchorMax = {0.5f, 0.5f};
    v->Rect().sizeDelta = size;
    v->AddComponent<Image>()->sprite = std::move(sprite);
  };
  place("Big", big, {480, 320});
  place("Small", small, {11, 11});
  app.Step(1.0f / 60, true);
  EXPECT_EQ(big->texture->width, 480);
  EXPECT_EQ(big->texture->height, 320);
  EXPECT_FLOAT_EQ(big->texture->designWidth, 120);  // still 120 units wide natively
  EXPECT_EQ(small->texture->width, 10);
  app.Step(1.0f / 60, true);
  EXPECT_EQ(big->texture->width, 480);  // once is enough
}

// Pictures no view holds stay cached within their budget, the ones asked for
// longest ago dropped first; a held picture is never dropped, whatever the
// budget, and a dropped one is read again when asked for.
TEST_F(AssetsTest, PicturesNoOneHoldsStayWithinTheirBudgetOldestFirst) {
  const size_t saved = Assets::UnheldBudget();
  TexturePtr held = Assets::Texture("Textures/Cards/card");   // 120 x 80: 38400 bytes
  std::weak_ptr<Texture> oldest = Assets::Texture("Textures/photo");   // 30 x 20: 2400
  std::weak_ptr<Texture> older = Assets::Texture("Textures/both");     // 10 x 10: 400
  std::weak_ptr<Texture> newest = Assets::Texture("Textures/shadowed");  // 7 x 7: 196
  ASSERT_TRUE(held && !oldest.expired() && !older.expired() && !newest.expired());
  Assets::SetUnheldBudget(1000);  // room for the two newest unheld
  EXPECT_TRUE(oldest.expired());
  EXPECT_FALSE(older.expired());
  EXPECT_FALSE(newest.expired());
  const Assets::Census c = Assets::Cached();
  EXPECT_EQ(c.unheld, 2u);
  EXPECT_EQ(c.unheldBytes, 596u);
  Assets::SetUnheldBudget(0);
  EXPECT_TRUE(older.expired() && newest.expired());
  EXPECT_EQ(Assets::Texture("Textures/Cards/card"), held);
  TexturePtr again = Assets::Texture("Textures/photo");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, 30);
  Assets::SetUnheldBudget(saved);
}

// Pictures are drawn into pixels when first drawn, at the size promised
// when they were asked for: the size read from the SVG's root element must
// be the one the rasteriser makes, at any scale.
TEST_F(AssetsTest, PicturesAreRasterisedWhenFirstDrawnAtThePromisedSize) {
  struct Case {
    const char* name;
    std::string svg;
    float designW, designH;
    bool deferred;  // false: the header does not tell the size, read now
  };
  const std::string body = "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/></svg>";
  const std::vector<Case> cases = {
      {"plain", Svg(120, 80, "#ff0000"), 120, 80, true},
      {"prolog", "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<svg xmlns='http://www.w3.org/2000/svg'"
                 " width='33.5px' height = '21.25px'>" + body, 34, 22, true},
      {"viewbox", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 48\">" + body, 64, 48, true},
      {"fraction", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10.2\" height=\"7.7\">" + body, 11, 8, true},
      {"inches", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"0.5in\">" + body, 96, 48, false},
  };
  for (const Case& c : cases) WriteFile(src / "Textures/Sized" / (std::string(c.name) + ".svg"), c.svg);
  for (int screenWidth : {1080, 810, 2160}) {  // 1, 0.75 and 2 pixels per unit
    UIScaler::Main().SetScreenSize(screenWidth, screenWidth * 16 / 9);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screenWidth));
      TexturePtr t = Assets::Texture(std::string("Textures/Sized/") + c.name);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->Ready(), !c.deferred);
      EXPECT_FLOAT_EQ(t->designWidth, c.designW);
      EXPECT_FLOAT_EQ(t->designHeight, c.designH);
      ASSERT_NE(t->Sdl(), nullptr);
      EXPECT_TRUE(t->Ready());
      int w = 0, h = 0;
      SDL_QueryTexture(t->Sdl(), nullptr, nullptr, &w, &h);
      EXPECT_EQ(w, t->width);
      EXPECT_EQ(h, t->height);
    }
  }
  UIScaler::Main().SetScreenSize(1080, 1920);
}

TEST_F(AssetsTest, APictureThatFailsWhenFirstDrawnIsEmptyAndReportedOnce) {
  // The header promises a size; the file is gone by the time it is drawn.
  WriteFile(src / "Textures/late.svg", Svg(20, 20, "#ffffff"));
  TexturePtr t = Assets::Texture("Textures/late");
  ASSERT_NE(t, nullptr);
  fs::remove(src / "Textures/late.svg");
  Log::Capture log;
  EXPECT_EQ(t->Sdl(), nullptr);
  EXPECT_EQ(t->Sdl(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Textures/late"));
}

// A picture declared larger than a texture side may be is refused before a
// raster is made; at two pixels per unit half that size is too large.
TEST_F(AssetsTest, AnOversizedSvgIsRefusedBeforeItIsRasterised) {
  WriteFile(src / "Textures/huge.svg", Svg(100000, 100000, "#ffffff"));
  WriteFile(src / "Textures/wide.svg", Svg(5000, 10, "#ffffff"));
  Log::Capture log;
  EXPECT_EQ(Assets::Texture("Textures/huge"), nullptr);
  EXPECT_EQ(Assets::Texture("Textures/huge"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Textures/huge.svg\" declares 100000"));
  TexturePtr wide = Assets::Texture("Textures/wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->width, 5000);
  UIScaler::Main().SetScreenSize(2160, 3840);
  EXPECT_EQ(Assets::Texture("Textures/wide"), nullptr);
  UIScaler::Main().SetScreenSize(1080, 1920);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AssetsTest, MissingOrUnsafePicturesAreNoneWithOneWarning) {
  Log::Capture log;
  for (const char* path : {"Textures/nothing", "Textures/", "", "Textures/broken"}) {
    EXPECT_EQ(Assets::Texture(path), nullptr) << path;
    EXPECT_EQ(Assets::Texture(path), nullptr) << path;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 4u);  // once per path, not per call
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Textures/nothing"));
  // Nothing outside the roots is reachable.
  WriteFile(dir / "outside.svg", Svg(5, 5, "#ffffff"));
  EXPECT_EQ(Assets::Texture("../outside"), nullptr);
  EXPECT_EQ(Assets::Texture((dir / "outside").string()), nullptr);
  EXPECT_EQ(Assets::Sprite("Textures/nothing"), nullptr);
}

TEST_F(AssetsTest, SpriteSetsNameEachPictureByItsStem) {
  engine::SpriteSet* set = Assets::SpriteSet("Sprite Assets/Icons");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(Assets::SpriteSet("Sprite Assets/Icons"), set);
  EXPECT_EQ(set->Names(), (std::vector<std::string>{"english", "math"}));  // the .txt is no sprite
  SpritePtr eng = set->Find("english");
  ASSERT_NE(eng, nullptr);
  EXPECT_FLOAT_EQ(eng->width, 32);
  EXPECT_FLOAT_EQ(eng->height, 48);
  EXPECT_EQ(set->Find("physics"), nullptr);
  Log::Capture log;
  EXPECT_EQ(Assets::SpriteSet("Sprite Assets/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite Assets/Nothing"));
}

TEST_F(AssetsTest, TextAssetsReadWholeAndMissingIsNone) {
  auto text = Assets::Text("GameData/data_res");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "{\"Res_0001\":{\"name\":\"语文\"}}");
  EXPECT_FALSE(Assets::Text("GameData/data_none").has_value());
  EXPECT_FALSE(Assets::Text("../GameData/data_res").has_value());
}

TEST_F(AssetsTest, LayoutsInstantiateAsIndependentLastChildren) {
  int built = 0;
  Assets::RegisterLayout("Prefabs/Windows/Window_Test", [&built] {
    auto v = std::make_unique<View>("Window_Test");
    v->CreateChild("Title");
    ++built;
    return v;
  });
  View* parent = app.GetScene().Root()->CreateChild("Layer");
  parent->CreateChild("Existing");
  View* a = Assets::Instantiate("Prefabs/Windows/Window_Test", parent);
  View* b = Assets::Instantiate("Prefabs/Windows/Window_Test", parent);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(built, 2);
  ASSERT_EQ(parent->ChildCount(), 3u);
  EXPECT_EQ(parent->Child(1), a);
  EXPECT_EQ(parent->Child(2), b);
  a->Find("Title")->SetName("Changed");
  EXPECT_NE(b->Find("Title"), nullptr);  // b has its own subtree

  Log::Capture log;
  EXPECT_EQ(Assets::Instantiate("Prefabs/Windows/Window_Missing", parent), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefabs/Windows/Window_Missing"));
  EXPECT_EQ(Assets::Instantiate("Prefabs/Windows/Window_Test", nullptr), nullptr);
  Assets::RegisterLayout("Prefabs/Windows/Window_Empty", [] { return std::unique_ptr<View>(); });
  EXPECT_EQ(Assets::Instantiate("Prefabs/Windows/Window_Empty", parent), nullptr);
  EXPECT_EQ(parent->ChildCount(), 3u);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST(AssetsRoots, TheAuthoredResourcesAreFound) {
  AppConfig c;
  c.headless = true;
  App app;
  ASSERT_TRUE(app.Init(c));
  engine::SpriteSet* icons = Assets::SpriteSet("Sprite Assets/ResIconSpriteAsset");
  ASSERT_NE(icons, nullptr);
  EXPECT_NE(icons->Find("math"), nullptr);
  EXPECT_NE(Assets::Texture("Textures/Profiles/ui_profile_default"), nullptr);
}

// Every shipped picture, drawn at a scale other than 1: the size promised
// before drawing is the size drawn.
TEST(AssetsRoots, EveryAuthoredPictureIsDrawnAtThePromisedSize) {
  AppConfig c;
  c.headless = true;
  App app;
  ASSERT_TRUE(app.Init(c));
  UIScaler::Main().SetScreenSize(810, 1440);
  const fs::path root = Assets::Roots().back();
  int checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".svg") continue;
    std::string path = fs::relative(e.path(), root).replace_extension().string();
    SCOPED_TRACE(path);
    TexturePtr t = Assets::Texture(path);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->Sdl(), nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(t->Sdl(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, t->width);
    EXPECT_EQ(h, t->height);
    ++checked;
  }
  EXPECT_GT(checked, 0);
  UIScaler::Main().SetScreenSize(1080, 1920);
}
