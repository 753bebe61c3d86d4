// The demo screen end to end: built headless at 1080 x 1920, every element
// present with its art, the button pulsing when tapped, and a screenshot.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/assets/Assets.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Particles.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/debug/DemoScreen.h"

using namespace engine;
using engine::testing::Harness;

TEST(Demo, ShowsItsElementsAndPulsesTheButton) {
  Harness h;
  ASSERT_TRUE(h.Boot());
  DemoScreen* demo = DemoScreen::Build(h.Root());
  h.Advance(0.1f);
  ASSERT_EQ(h.Find<DemoScreen>(), demo);
  EXPECT_EQ(h.GetScene().CanvasSize(), Vec2(1080, 1920));

  // Art is found: background, picture, button; the rich line has both icons.
  ASSERT_TRUE(demo->ref_background && demo->ref_background->sprite);
  ASSERT_TRUE(demo->ref_picture && demo->ref_picture->sprite);
  EXPECT_TRUE(demo->ref_button->targetGraphic);
  EXPECT_EQ(demo->ref_heading->Text(), "高考倒计时 100 天");
  RichLabel* rich = demo->ref_richLine.Get();
  ASSERT_EQ(rich->Parsed().sprites.size(), 2u);
  EXPECT_TRUE(rich->InlineSprite(0));
  EXPECT_TRUE(rich->InlineSprite(1));
  EXPECT_EQ(rich->Parsed().sprites[1].name, "math");
  bool red = false;
  for (const auto& r : rich->Parsed().runs) red = red || r.color == Color::FromRGB(0xFF0000);
  EXPECT_TRUE(red);
  EXPECT_EQ(h.Log().Count(LogLevel::Warning), 0u);
  EXPECT_EQ(h.Log().Count(LogLevel::Error), 0u);

  // A tap pulses the button: its scale leaves 1, then settles back.
  View* button = demo->ref_button->GetView();
  ASSERT_TRUE(h.Tap("DemoScreen/Button")) << h.LastError();
  EXPECT_EQ(demo->Pulses(), 1);
  float peak = 1;
  for (int k = 0; k < 12; ++k) {
    h.Step();
    peak = std::max(peak, button->Rect().localScale.x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_GT(demo->ref_stars->Count(), 0u);
  std::string path = h.Screenshot("demo_screen");
  ASSERT_FALSE(path.empty());
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  SDL_FreeSurface(shot);
  h.Advance(DemoScreen::kPulseSeconds);
  EXPECT_NEAR(button->Rect().localScale.x, 1.0f, 1e-4f);
  EXPECT_NEAR(button->Rect().localScale.y, 1.0f, 1e-4f);
  h.Advance(1.0f);
  EXPECT_EQ(demo->ref_stars->Count(), 0u);  // the stars have fallen and died
}

TEST(Demo, LayoutIsRegisteredAndInstantiates) {
  Harness h;
  ASSERT_TRUE(h.Boot());
  DemoScreen::RegisterLayout();
  View* v = Assets::Instantiate(DemoScreen::kLayoutPath, h.Root());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Parent(), h.Root());
  EXPECT_NE(v->GetComponent<DemoScreen>(), nullptr);
  EXPECT_NE(h.FindView("DemoScreen/Button"), nullptr);
}
