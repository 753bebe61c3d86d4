// The game screen in resized windows: the portrait design whole and centred,
// the screen's own background art in the margins, pictures and text drawn
// again at the new scale. Screenshots at three shapes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Fonts.h"
#include "engine/render/UIScaler.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/shell/Backdrop.h"
#include "examyear/shell/Window_Inform.h"
#include "game_panels_world.h"

namespace {
void Resize(engine::testing::Harness& h, int w, int h2) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = w;
  e.window.data2 = h2;
  SDL_PushEvent(&e);
  h.Advance(0.1f);
}

SDL_Color PixelAt(SDL_Surface* s, engine::Vec2 p) {
  const Uint8* px = static_cast<Uint8*>(s->pixels) + int(p.y) * s->pitch + int(p.x) * 4;
  return {px[0], px[1], px[2], px[3]};
}
}  // namespace

TEST(GameResizeLook, TheDesignStaysWholeAndCentredAtEveryShape) {
  GamePanelsWorld w;
  w.h.GetApp().SetBackdrop(&Backdrop::Draw);
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  w.h.Advance(0.6f);
  WindowDirector::s()->Close<Window_Inform>();
  w.h.Advance(4.0f);

  engine::Image* bg = w.Screen("Background")->GetComponent<engine::Image>();
  ASSERT_TRUE(bg && bg->sprite);
  engine::Label* anyLabel = w.h.Find<engine::Label>();
  ASSERT_NE(anyLabel, nullptr);
  struct Case {
    int w, h;
    const char* name;
  };
  const Case cases[] = {
      {1920, 1080, "game_screen_resized_landscape"},
      {1080, 2400, "game_screen_resized_tall"},
      {720, 1280, "game_screen_resized_small"},
  };
  for (const Case& c : cases) {
    Resize(w.h, c.w, c.h);
    const engine::UIScaler& sc = engine::UIScaler::Main();
    const float ppu = sc.PixelsPerUnit();
    EXPECT_EQ(w.h.GetScene().CanvasSize(), (engine::Vec2{1080, 1920})) << c.name;
    // The whole design shows: its corners are on the screen.
    const engine::Vec2 top = sc.DesignToWindow({0, 1920}), bottom = sc.DesignToWindow({1080, 0});
    EXPECT_GE(top.x, -0.5f);
    EXPECT_GE(top.y, -0.5f);
    EXPECT_LE(bottom.x, c.w + 0.5f);
    EXPECT_LE(bottom.y, c.h + 0.5f);
    // Pictures and text at the shown scale.
    EXPECT_EQ(bg->sprite->texture->width, int(std::lround(bg->sprite->texture->designWidth * ppu))) << c.name;
    EXPECT_FLOAT_EQ(anyLabel->GetFont()->PixelsPerUnit(), ppu) << c.name;

    const std::string path = w.h.Screenshot(c.name);
    ASSERT_FALSE(path.empty());
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    EXPECT_EQ(rgba->w, c.w);
    EXPECT_EQ(rgba->h, c.h);
    // The margin shows the art, not the black of an empty screen.
    const engine::Vec2 off = sc.Offset();
    if (off.x > 1 || off.y > 1) {
      const engine::Vec2 margin = off.x > 1 ? engine::Vec2{off.x / 2, c.h / 2.0f} : engine::Vec2{c.w / 2.0f, off.y / 2};
      const SDL_Color m = PixelAt(rgba, margin);
      EXPECT_GT(m.r + m.g + m.b, 60) << c.name;
    }
    SDL_FreeSurface(rgba);
  }
}
