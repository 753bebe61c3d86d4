// The test harness: boot, stepping the manual clock, finding views and
// components, taps that refuse missing, hidden or covered views, screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/testing/Harness.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Counts the frames it lives through, so a test can check how many steps Advance took and not just
// where the clock ended.
struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};
// Places a view by its lower-left corner and size. The Image is what FindAll counts, what the
// screenshot shows and what lets a view catch or block a tap.
View* Box(View* parent, const char* name, Rect r) {
  View* v = parent->CreateChild(name);
  v->Rect().Place({0, 0}, r.Size(), r.Min());
  v->AddComponent<Image>();
  return v;
}
}  // namespace

TEST(Harness, AdvanceStepsTheManualClockInFrames) {
  Harness h;
  ASSERT_TRUE(h.Boot());
  auto* c = h.Root()->CreateChild("C")->AddComponent<Counter>();
  bool fired = false;
  Deferred::After(c, 0.5f, [&] { fired = true; });
  // Stops just short of the 0.5 s delay; the next 0.01 s reaches it, which pins the callback to
  // its due time.
  h.Advance(0.49f);
  EXPECT_FALSE(fired);
  h.Advance(0.01f);
  EXPECT_TRUE(fired);
  EXPECT_NEAR(Time::Now(), 0.5, 1e-5);
  h.Advance(1.0f, 0.25f);
  EXPECT_NEAR(Time::Now(), 1.5, 1e-5);
  // At 60 frames a second, 0.49 s is 29.4 frames, so 29 whole ones and a shorter last one make 30.
  // The 0.01 s call is under one frame and adds 1, and 1.0 s in steps of 0.25 adds 4.
  EXPECT_EQ(c->updates, 30 + 1 + 4);  // 29 frames and a remainder, one short frame, then 4
  EXPECT_FALSE(h.Boot());         // one boot per harness
}

TEST(Harness, FindsViewsAndComponents) {
  Harness h;
  ASSERT_TRUE(h.Boot());
  View* panel = h.Root()->CreateChild("Panel");
  Box(panel, "A", {0, 0, 10, 10});
  View* b = Box(panel, "B", {0, 0, 10, 10});
  EXPECT_EQ(h.FindView("Panel/B"), b);
  EXPECT_EQ(h.FindView(h.Root()->Name() + "/Panel/B"), b);
  EXPECT_EQ(h.FindView("Panel/Nope"), nullptr);
  EXPECT_EQ(h.FindAll<Image>().size(), 2u);
  b->SetActive(false);
  EXPECT_EQ(h.FindAll<Image>().size(), 1u);
  EXPECT_EQ(h.FindAll<Image>(true).size(), 2u);
  EXPECT_EQ(h.Find<Label>(), nullptr);
}

TEST(Harness, TapReachesTheButtonOrSaysWhyNot) {
  Harness h;
  ASSERT_TRUE(h.Boot());
  View* bv = Box(h.Root(), "Button", {100, 100, 200, 100});
  int clicks = 0;
  bv->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  ASSERT_TRUE(h.Tap("Button")) << h.LastError();
  EXPECT_EQ(clicks, 1);

  EXPECT_FALSE(h.Tap("Missing"));
  EXPECT_NE(h.LastError().find("no view"), std::string::npos);

  // Created after the button and as large as the design area, so it lies over the button wherever
  // the tap lands.
  View* cover = Box(h.Root(), "Cover", {0, 0, 1080, 1920});
  cover->GetComponent<Image>()->color = Color::Clear();  // invisible, still catches touches
  EXPECT_FALSE(h.Tap("Button"));
  EXPECT_NE(h.LastError().find("covered by"), std::string::npos) << h.LastError();
  EXPECT_NE(h.LastError().find("Cover"), std::string::npos);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(h.Log().Contains(LogLevel::Error, "covered by"));

  // The cover goes first, so that the next refusal can only be about the button itself.
  cover->SetActive(false);
  bv->SetActive(false);
  EXPECT_FALSE(h.Tap("Button"));
  EXPECT_NE(h.LastError().find("not active"), std::string::npos);
}

TEST(Harness, ScreenshotSavesTheFrameAtDesignSize) {
  Harness h;
  ASSERT_TRUE(h.Boot());
  Box(h.Root(), "Red", {0, 0, 1080, 960})->GetComponent<Image>()->color = {1, 0, 0, 1};
  // A translucent layer over the red: the saved frame stays opaque.
  Box(h.Root(), "Veil", {0, 0, 100, 100})->GetComponent<Image>()->color = {0, 0, 1, 0.3f};
  std::string path = h.Screenshot("harness_screenshot");
  ASSERT_FALSE(path.empty());
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  // RGBA32 fixes the byte order as R, G, B, A, whatever format the file loaded in, so px can index
  // channels 0 to 3.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  auto px = [&](int x, int y) { return static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4; };
  EXPECT_EQ(px(500, 1900)[0], 255);  // the lower half (y up) is red
  EXPECT_EQ(px(500, 1900)[1], 0);
  EXPECT_LT(px(10, 10)[0], 50);
  // The veil spans design y 0 to 100, which is image rows 1820 to 1919. Its blue at 0.3 alpha over
  // pure red blends to about 76, well above 50.
  EXPECT_GT(px(10, 1900)[2], 50);  // the veil is drawn...
  EXPECT_EQ(px(10, 1900)[3], 255);  // ...and leaves no see-through pixel
  EXPECT_EQ(px(10, 10)[3], 255);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}
