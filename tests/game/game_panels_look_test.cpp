// Screenshots of the game screen with the deal modes installed: at rest with
// a task running, and in the middle of a pick.
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Prop_Card.h"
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
