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
  engine::testing::PushWindowSize(w, h2);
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

// The End mode as a player meets it (the exam-ready window closed), at the
// design size and in a small window: its cap picture (an SVG of 96 units
// shown at 420) is drawn from a raster as large as it is shown, the picture
// lies in the paper panel above the words, and the cap is saved on its own
// (end_cap_<shape>.png) beside the screenshots.
TEST(GameResizeLook, TheEndModesCapIsRasterisedAtItsShownSize) {
  GamePanelsWorld w;
  w.h.GetApp().SetBackdrop(&Backdrop::Draw);
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  w.h.Advance(0.6f);
  WindowDirector::s()->CloseAll();
  GameStatus& s = w.Status();
  s.currentModeID = "end";
  s.isRound = true;
  game->Refresh();
  w.h.Advance(0.6f);
  WindowDirector::s()->CloseAll();
  w.h.Advance(1.0f);

  engine::View* picture = w.Screen("Panel_Mode/ModeEnd/CardArea/Content/Picture");
  engine::View* words = w.Screen("Panel_Mode/ModeEnd/CardArea/Content/Line");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(words, nullptr);
  engine::Image* cap = picture->GetComponent<engine::Image>();
  ASSERT_TRUE(cap && cap->sprite && cap->sprite->texture);
  struct Case {
    int w, h;
    const char* name;
  };
  const Case cases[] = {{1080, 1920, "end_mode"}, {540, 960, "end_mode_small"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resize(w.h, c.w, c.h);
    w.h.Advance(0.5f);
    w.h.Step(1.0f / 60, true);
    const float ppu = engine::UIScaler::Main().PixelsPerUnit();
    engine::Vec3 pc[4], lc[4];
    picture->WorldCorners(pc);
    words->WorldCorners(lc);
    const float shownW = (pc[2].x - pc[0].x) * ppu, shownH = (pc[2].y - pc[0].y) * ppu;
    // Drawn from a raster at least as large as shown (the store's margin: 15 %).
    const engine::Texture& t = *cap->sprite->texture;
    EXPECT_GE(t.width * 1.15f, shownW) << t.width << " px raster shown at " << shownW;
    EXPECT_GE(t.height * 1.15f, shownH) << t.height << " px raster shown at " << shownH;
    EXPECT_GT(pc[0].y, lc[2].y) << "the picture stands above the words";

    const std::string path = w.h.Screenshot(c.name);
    ASSERT_FALSE(path.empty());
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    const engine::UIScaler& sc = engine::UIScaler::Main();
    const engine::Vec2 topLeft = sc.DesignToWindow({pc[1].x, pc[1].y});
    const engine::Vec2 bottomRight = sc.DesignToWindow({pc[3].x, pc[3].y});
    // Left of the cap, at half height, the picture shows its gold disc, not
    // the paper around it.
    const SDL_Color disc = PixelAt(rgba, {topLeft.x + 0.07f * (bottomRight.x - topLeft.x), (topLeft.y + bottomRight.y) / 2});
    EXPECT_GT(disc.r, 200);
    EXPECT_LT(disc.b, 160) << "gold, not paper";
    SDL_Rect from{int(topLeft.x), int(topLeft.y), int(bottomRight.x - topLeft.x), int(bottomRight.y - topLeft.y)};
    SDL_Surface* crop = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(crop, nullptr);
    SDL_BlitSurface(rgba, &from, crop, nullptr);
    const std::string capPath = path.substr(0, path.size() - 4) + "_cap.png";
    EXPECT_EQ(IMG_SavePNG(crop, capPath.c_str()), 0);
    SDL_FreeSurface(crop);
    SDL_FreeSurface(rgba);
  }
}
