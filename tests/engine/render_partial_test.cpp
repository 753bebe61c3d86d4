// Partial redraw on the software renderer: the dirty region's boxes, the
// still layers' invalidation, and frames identical to frames drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

using Box = DirtyRegion::Box;

TEST(DirtyRegion, BoxesAreCutToTheScreenMergedWhenTheyOverlapAndCapped) {
  struct Case {
    const char* what;
    int max;
    std::vector<Box> added;
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {"off the screen", 4, {{-50, -50, -10, -10}, {200, 10, 300, 20}}, {}},
      {"cut at the edges", 4, {{-5, 90, 20, 120}}, {{0, 90, 20, 100}}},
      {"apart", 4, {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
      {"touching edges stay apart", 4, {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"overlapping", 4, {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
      // The union of two reaches a third the second did not touch.
      {"merged in a chain", 4, {{0, 0, 10, 40}, {30, 30, 40, 40}, {5, 0, 31, 10}}, {{0, 0, 40, 40}}},
      // Beyond the limit the pair whose union adds the least area merges.
      {"capped", 2, {{0, 0, 10, 10}, {12, 0, 22, 10}, {80, 80, 90, 90}}, {{80, 80, 90, 90}, {0, 0, 22, 10}}},
  };
  for (const Case& c : cases) {
    DirtyRegion r(c.max);
    r.Reset(100, 100);
    for (const Box& b : c.added) r.Add(b);
    EXPECT_EQ(r.Boxes(), c.boxes) << c.what;
    int64_t area = 0;
    for (const Box& b : c.boxes) area += b.Area();
    EXPECT_EQ(r.Area(), area) << c.what;
  }
}

// A filled quad over the view's rectangle, textured when given a texture.
struct Fill : Graphic {
  TexturePtr texture;
  explicit Fill(Color c) { color = c; }
  void Draw(DrawContext& ctx) override { ctx.DrawLocalQuad(texture.get(), ctx.localRect, 0, 0, 1, 1, color); }
};

// Noise, so a texel sampled one off shows in the pixels.
TexturePtr Noise(Renderer& r, int w, int h, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int i = 0; i < w * h; ++i) {
    seed = seed * 1664525u + 1013904223u;
    static_cast<Uint32*>(s->pixels)[i] = (seed >> 8) | 0xC0000000u;
  }
  TexturePtr t = r.CreateTexture(s, "noise" + std::to_string(seed));
  SDL_FreeSurface(s);
  return t;
}

// A headless app at 540 x 960 with a scene of still layers and moving parts:
// a full-screen picture scaled up (SDL blits it), a panel over most of it,
// a row of small pictures, and above all a moving card and a fading cover.
struct PartialWorld {
  App app;
  View* background = nullptr;
  View* panel = nullptr;
  View* card = nullptr;
  View* cover = nullptr;

  PartialWorld() {
    AppConfig c;
    c.headless = true;
    EXPECT_TRUE(app.Init(c));
    engine::testing::PushWindowSize(540, 960);
    app.Step(0, false);
    Renderer& r = app.GetRenderer();
    View* root = app.GetScene().Root();
    background = Add(root, "Background", {540, 960}, {1080, 1920}, Noise(r, 301, 533, 1));
    panel = Add(root, "Panel", {540, 900}, {900, 1500}, Noise(r, 97, 151, 2));
    for (int i = 0; i < 5; ++i)
      Add(root, ("Icon" + std::to_string(i)).c_str(), {200.0f + 170 * i, 1700}, {120, 120}, Noise(r, 40, 40, 10 + i));
    card = Add(root, "Card", {300, 600}, {240, 340}, Noise(r, 64, 90, 3));
    cover = Add(root, "Cover", {540, 960}, {1080, 1920}, nullptr);
    cover->GetComponent<Fill>()->color = {0, 0, 0, 0.3f};
    cover->SetActive(false);
  }
  View* Add(View* parent, const char* name, Vec2 pos, Vec2 size, TexturePtr texture) {
    View* v = parent->CreateChild(name);
    v->Rect().Place({0, 0}, size, pos);
    v->Rect().pivot = {0.5f, 0.5f};
    v->AddComponent<Fill>(Color::White())->texture = std::move(texture);
    return v;
  }
  bool Frame() { return app.StepIfChanged(1 / 60.0f); }
  std::vector<Uint32> Shown() {
    SDL_Surface* s = app.GetRenderer().ReadPixels();
    std::vector<Uint32> px;
    if (!s) return px;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
      px.insert(px.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return px;
  }
  // The screen as the replays left it is the frame drawn whole (a capture
  // draws straight, so the next frame is drawn whole again).
  ::testing::AssertionResult ShownIsWhole() {
    const std::vector<Uint32> shown = Shown();
    SDL_Surface* s = app.Capture();
    if (!s) return ::testing::AssertionFailure() << "no capture";
    size_t differ = 0, k = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x, ++k)
        differ += k >= shown.size() || shown[k] != static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    if (differ == 0 && k == shown.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ";
  }
};

TEST(PartialRedraw, AChangeUnderTheStillLayerRedrawsItAndAChangeAboveDoesNot) {
  PartialWorld w;
  Renderer& r = w.app.GetRenderer();
  ASSERT_TRUE(r.PartialRedraw());
  ASSERT_TRUE(w.Frame());
  EXPECT_FALSE(r.LastReplay().partial);  // the first frame is whole
  // The card moves: after two frames the calls under it are one layer.
  for (int i = 1; i <= 3; ++i) {
    w.card->Rect().anchoredPosition.x += 7;
    ASSERT_TRUE(w.Frame());
    EXPECT_TRUE(r.LastReplay().partial) << i;
  }
  const uint64_t built = r.LayersBuilt();
  EXPECT_GE(built, 1u);
  EXPECT_TRUE(r.LastReplay().layer);
  View* icon = w.app.GetScene().Root()->Find("Icon0");
  ASSERT_NE(icon, nullptr);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool layerRedrawn, partial, layerUsed;
  };
  const Step steps[] = {
      {"the card moves (above the layer)", [&] { w.card->Rect().anchoredPosition.y -= 11; }, false, true, true},
      {"the card turns (above the layer)", [&] { w.card->Rect().localEulerAngles.z = 8; }, false, true, true},
      {"an icon is tinted (under the layer's end)", [&] { icon->GetComponent<Fill>()->color = {1, 0.8f, 0.8f, 1}; },
       true, true, true},
      {"the card moves again", [&] { w.card->Rect().anchoredPosition.x -= 30; }, false, true, true},
      // Most of the screen: drawn whole, over a layer of the background.
      {"the panel is tinted", [&] { w.panel->GetComponent<Fill>()->color = {0.8f, 1, 1, 1}; }, true, false, true},
      {"the background is tinted (the first call: no layer)",
       [&] { w.background->GetComponent<Fill>()->color = {0.7f, 1, 1, 1}; }, false, false, false},
      {"the cover shows: everything under it is one layer", [&] { w.cover->SetActive(true); }, true, false, true},
      {"the cover fades", [&] { w.cover->GetComponent<Fill>()->color.a = 0.5f; }, false, false, true},
      // Only the card's box: the cover over it is drawn again there.
      {"the card moves under the cover", [&] { w.card->Rect().anchoredPosition.x += 30; }, true, true, true},
  };
  uint64_t before = r.LayersBuilt();
  for (const Step& s : steps) {
    s.change();
    ASSERT_TRUE(w.Frame()) << s.what;
    EXPECT_EQ(r.LayersBuilt() > before, s.layerRedrawn) << s.what;
    EXPECT_EQ(r.LastReplay().partial, s.partial) << s.what;
    EXPECT_EQ(r.LastReplay().layer, s.layerUsed) << s.what;
    if (s.partial) {
      EXPECT_LT(r.LastReplay().pixels, 540 * 960 / 10) << s.what;
    }
    before = r.LayersBuilt();
  }
  // A still frame is not presented.
  EXPECT_FALSE(w.Frame());
  EXPECT_TRUE(w.ShownIsWhole());
}

// The same animation drawn with and without partial redraw leaves the same
// pixels on the screen after every frame, and those are the frame drawn whole.
TEST(PartialRedraw, FramesAreThoseDrawnWholeByteForByte) {
  auto run = [](bool partial, std::vector<std::vector<Uint32>>& frames) {
    PartialWorld w;
    w.app.GetRenderer().SetPartialRedraw(partial);
    int partials = 0;
    for (int i = 0; i < 48; ++i) {
      const float t = float(i);
      w.card->Rect().anchoredPosition = {300 + 9.3f * t, 600 + 5.1f * t};
      w.card->Rect().localScale = {1 + 0.013f * t, 1 + 0.013f * t, 1};  // a scaled blit crossing boxes
      w.card->Rect().localEulerAngles.z = i % 12 < 6 ? 0 : 3.0f * t;
      if (i == 20) w.panel->GetComponent<Fill>()->color = {0.9f, 0.9f, 1, 1};
      w.cover->SetActive(i >= 30 && i < 40);
      w.cover->GetComponent<Fill>()->color.a = 0.05f * float(i - 29);
      if (w.Frame()) partials += w.app.GetRenderer().LastReplay().partial;
      frames.push_back(w.Shown());
      if (partial && i % 16 == 15) {
        EXPECT_TRUE(w.ShownIsWhole()) << "frame " << i;
      }
    }
    if (partial) {
      EXPECT_GT(partials, 20);
    }
  };
  std::vector<std::vector<Uint32>> with, without;
  run(true, with);
  run(false, without);
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < with.size(); ++i) EXPECT_TRUE(with[i] == without[i]) << "frame " << i;
}

}  // namespace
