// Screenshots of the game screen with the deal modes installed: at rest with
// a task running, the node's notice in its bar over the score area, and in
// the middle of a pick.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/random/Random.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Prop_Card.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/Window_Inform.h"
#include "game_panels_world.h"

TEST(GamePanelsLook, ScreenAtRestAndMidPick) {
  GamePanelsWorld w;
  engine::Random::Seed(7);
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  w.h.Advance(0.6f);
  EXPECT_FALSE(w.h.Screenshot("game_screen_message").empty());
  WindowDirector::s()->Close<Window_Inform>();
  w.h.Advance(0.7f);
  EXPECT_FALSE(w.h.Screenshot("game_screen_task_offer").empty());
  Window_TaskPlan* plan = WindowDirector::s()->Get<Window_TaskPlan>();
  ASSERT_NE(plan, nullptr);
  plan->OnSelectedTask(0);
  // Some of a run's history: resources held, a task under way, a bonus.
  GameMethod::AddRes(w.Status(), "Res_0001", 3, false);
  GameMethod::AddRes(w.Status(), "Res_0002", 2, false);
  GameMethod::AddRes(w.Status(), "Res_0005", 1, false);
  GameMethod::AddRes(w.Status(), w.Status().currentTask.checkRes.value_or("Res_0001"), 1, false);
  GameMethod::AddScore(w.Status(), 15, true);
  w.h.Advance(3.5f);  // the node message's notice bar has slid away
  EXPECT_FALSE(w.h.Screenshot("game_screen_rest").empty());
  {
    // The notice in its bar over the score area: the bar is drawn at the top
    // centre and the score's digit wells still show below it, uncovered.
    Window_Inform* notice = WindowDirector::s()->Open<Window_Inform>();
    ASSERT_NE(notice, nullptr);
    notice->SetTitle("月考")->SetContent("第一次月考来了。");
    w.h.Advance(0.5f);
    WindowDirector::s()->Close<Window_Inform>();
    w.h.Advance(0.8f);  // shrunk into its bar; the dimmer has gone
    engine::View* bar = notice->ref_windowBody.Get();
    engine::View* well = game->Con()->ref_panelScore.Get()->ref_totalScoreTen.Get()->GetView();
    ASSERT_TRUE(bar->ActiveInHierarchy());
    SDL_Surface* frame = w.h.GetApp().Capture();
    ASSERT_NE(frame, nullptr);
    // The pixel at a point of a view's rectangle, (0, 0) its bottom left and
    // (1, 1) its top right, moved by `offset` design units.
    auto at = [&](engine::View* v, engine::Vec2 where, engine::Vec2 offset = {0, 0}) {
      engine::Vec3 c[4];
      v->WorldCorners(c);
      float wx = c[0].x + (c[2].x - c[0].x) * where.x + offset.x, wy = c[0].y + (c[2].y - c[0].y) * where.y + offset.y;
      int x = int(wx), y = frame->h - int(wy);
      const Uint8* p = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4;
      return engine::Color::FromRGB((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
    };
    auto near = [](engine::Color a, engine::Color b) {
      return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.08f;
    };
    // A corner of the tens well (clear of its digit) keeps the well's green.
    engine::Color wellCorner = at(well, {0, 1}, {6, -6});
    EXPECT_TRUE(near(wellCorner, engine::Color::FromRGB(0x27503F))) << wellCorner.r << " " << wellCorner.g << " " << wellCorner.b;
    EXPECT_FALSE(near(at(bar, {0.5f, 0.5f}), engine::Color::FromRGB(0x27503F))) << "the bar is drawn over the header";
    SDL_FreeSurface(frame);
    EXPECT_FALSE(w.h.Screenshot("game_screen_notice_over_score").empty());
  }

  {
    // The piles window over the table: one line per buff held, each line's
    // text inside the window and drawn at a readable size.
    int added = 0;
    for (auto& [id, buff] : GameData::GetData<Data_Buff>().Dict) {
      if (buff.condition == "tutorial" || added == 4) continue;
      GameMethod::AddBuff(w.Status(), id, false);
      ++added;
    }
    game->Con()->OnOpenWindow_Piles();
    w.h.Advance(1.0f);
    Window_Piles* piles = WindowDirector::s()->Get<Window_Piles>();
    ASSERT_NE(piles, nullptr);
    auto items = piles->Items();
    ASSERT_EQ(items.size(), w.Status().buffList.size());
    engine::Vec3 line[4], window[4];
    items.front()->ref_text->GetView()->WorldCorners(line);
    piles->Content()->WorldCorners(window);
    EXPECT_GE(line[0].x, window[0].x);
    EXPECT_LE(line[2].x, window[2].x);
    EXPECT_GE(items.front()->ref_text->fontSize, 26);
    EXPECT_FALSE(w.h.Screenshot("game_screen_piles").empty());
    WindowDirector::s()->Close<Window_Piles>();
    w.h.Advance(0.5f);
  }

  std::vector<Prop_Card*> cards = w.h.FindAll<Prop_Card>();
  ASSERT_FALSE(cards.empty());
  Prop_Card* pick = nullptr;
  for (Prop_Card* c : cards)
    if (c->CurrentFace() == Prop_Card::FACE_RES) pick = c;
  ASSERT_NE(pick, nullptr);
  ASSERT_TRUE(w.h.Tap(pick->ref_raycast.Get())) << w.h.LastError();
  w.h.Advance(0.2f);
  EXPECT_FALSE(w.h.Screenshot("game_screen_pick").empty());
  w.h.Advance(0.35f);  // applied: the score digits are turning, the change rises
  EXPECT_FALSE(w.h.Screenshot("game_screen_after_pick").empty());

  GameMethod::AddScore(w.Status(), 87, true);  // 15 -> 102: every digit turns
  w.h.Advance(0.22f);
  EXPECT_FALSE(w.h.Screenshot("game_screen_score_change").empty());
}
