// The game screen drawn as the program draws it on the software renderer
// (App::StepIfChanged, partial redraw) at 540 x 960: through the screen's
// darkened opening and a pick, the pixels left on the screen by the partial
// redraws are the frame drawn whole, byte for byte.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/shell/Backdrop.h"
#include "examyear/shell/Window_Inform.h"
#include "game_panels_world.h"

namespace {
// The screen as the replays left it against the same frame drawn whole.
::testing::AssertionResult ShownIsWhole(engine::App& app) {
  SDL_Surface* shown = app.GetRenderer().ReadPixels();
  SDL_Surface* whole = app.Capture();
  if (!shown || !whole || shown->w != whole->w || shown->h != whole->h) {
    SDL_FreeSurface(shown);
    SDL_FreeSurface(whole);
    return ::testing::AssertionFailure() << "no frame to compare";
  }
  int differ = 0, fx = -1, fy = -1, bx0 = 1 << 20, by0 = 1 << 20, bx1 = -1, by1 = -1, maxd = 0;
  for (int y = 0; y < shown->h; ++y) {
    const auto* a = static_cast<const Uint32*>(shown->pixels) + y * (shown->pitch / 4);
    const auto* b = static_cast<const Uint32*>(whole->pixels) + y * (whole->pitch / 4);
    for (int x = 0; x < shown->w; ++x)
      if (a[x] != b[x]) {
        if (differ++ == 0) fx = x, fy = y;
        bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x), by1 = std::max(by1, y);
        for (int k = 0; k < 4; ++k) maxd = std::max(maxd, std::abs(int((a[x] >> (8 * k)) & 255) - int((b[x] >> (8 * k)) & 255)));
      }
  }
  SDL_FreeSurface(shown);
  SDL_FreeSurface(whole);
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels differ, the first at " << fx << ", " << fy << " box " << bx0 << "," << by0 << " - " << bx1 << "," << by1 << " max " << maxd;
}

void Resize(engine::testing::Harness& h, int w, int h2) {
  engine::testing::PushWindowSize(w, h2);
  h.Advance(0.1f);
}
}  // namespace

TEST(GamePartialRedraw, TheOpeningAndAPickLeaveTheWholeFrame) {
  GamePanelsWorld w;
  engine::App& app = w.h.GetApp();
  app.SetBackdrop(&Backdrop::Draw);
  ASSERT_TRUE(app.GetRenderer().PartialRedraw());
  Resize(w.h, 540, 960);
  int partial = 0, frames = 0;
  // Steps as the program does; every `every` frames the screen is compared
  // (a capture draws straight, so the frame after it is whole again).
  auto run = [&](int count, int every) {
    for (int i = 1; i <= count; ++i) {
      ++frames;
      if (app.StepIfChanged(1 / 60.0f)) partial += app.GetRenderer().LastReplay().partial;
      if (i % every == 0) {
        ASSERT_TRUE(ShownIsWhole(app)) << "frame " << frames;
      }
    }
  };
  w.Status().Clear();
  Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
  ASSERT_NE(game, nullptr);
  game->ResetGame();
  run(70, 7);  // the cover in and out, the first deal
  WindowDirector::s()->Close<Window_Inform>();
  run(240, 12);

  auto* panel = w.Screen("Panel_Mode")->GetComponent<Panel_Mode>();
  ModeBase* mode = panel ? panel->GetMode(w.Status().currentModeID) : nullptr;
  ASSERT_NE(mode, nullptr);
  int slot = -1;
  for (int i = 0; i < mode->SlotCount(); ++i)
    if (mode->HasCard(i) && !mode->PropCard(i)->IsBack()) slot = i;
  ASSERT_GE(slot, 0) << "no face-up card on " << w.Status().currentModeID;
  engine::Vec3 c[4];
  mode->PropCard(slot)->ref_raycast.Get()->WorldCorners(c);
  const engine::Vec2 centre = (c[0].XY() + c[2].XY()) * 0.5f;
  engine::Input::InjectPointerDown(centre);
  run(1, 1);
  engine::Input::InjectPointerUp(centre);
  run(90, 5);  // the flight, the vanish, the score turning
  EXPECT_GT(partial, 40) << "of " << frames << " frames";
}
