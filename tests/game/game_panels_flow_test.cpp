// The timeline and the task cycle on the game screen, and the run's end.
#include <gtest/gtest.h>

#include <set>

#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/modes/Panel_Task.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_TimeNode.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/Window_Inform.h"
#include "game_panels_world.h"
#include "run_world.h"

namespace {

struct Marker {
  int shape;
  bool selected;
  bool operator==(const Marker&) const = default;
};

std::vector<Marker> Markers(Panel_Timeline* t) {
  std::vector<Marker> out;
  for (auto& h : t->m_timenodes) out.push_back({h.Get()->Shape(), h.Get()->Selected()});
  return out;
}

// Closes the open window at once, as its OK would (the director's Current
// is reset).
void CloseInform() { WindowDirector::s()->Close<Window_Inform>(); }

// Starts a run and takes offer `index` of the task window.
struct TaskRun {
  GamePanelsWorld& w;
  Mission_Game* game = nullptr;
  explicit TaskRun(GamePanelsWorld& world) : w(world) {
    game = w.StartRun();
    CloseInform();
    w.h.Advance(0.1f);
  }
  Window_TaskPlan* Plan() { return WindowDirector::s()->Get<Window_TaskPlan>(); }
  Panel_Task* Panel() { return game->Con()->ref_panelTask.Get(); }
};

}  // namespace

TEST(GamePanelsTimeline, MarkersFillUpAndANewTimelineRebuildsThem) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Panel_Timeline* t = game->Con()->ref_panelTimeline.Get();
  // The first timeline has six nodes (the tutorial's six fit in it); the
  // caption names the year.
  ASSERT_EQ(GameData::GetData<Data_TimeLine>("TL_0001").nodes.size(), 6u);
  EXPECT_EQ(t->currentTimeline, "TL_0001");
  EXPECT_EQ(t->ref_label.Get()->Text(), "高三");
  EXPECT_EQ(Markers(t), (std::vector<Marker>{{0, true}, {1, false}, {1, false}, {1, false}, {1, false}, {-1, false}}));
  EXPECT_TRUE(t->m_timenodes[0].Get()->ref_icon.Get()->sprite != nullptr);

  CloseInform();
  for (int n = 2; n <= 6; ++n) {
    GameMethod::NextTimeNode(w.Status(), true);
    CloseInform();
  }
  EXPECT_EQ(Markers(t), (std::vector<Marker>{{0, true}, {1, true}, {1, true}, {1, true}, {1, true}, {-1, true}}));

  // Node 7 opens the second timeline (six nodes) at its first marker.
  ASSERT_EQ(GameData::GetData<Data_TimeLine>("TL_0002").nodes.size(), 6u);
  GameMethod::NextTimeNode(w.Status(), true);
  w.h.Advance(0);
  EXPECT_EQ(t->currentTimeline, "TL_0002");
  ASSERT_EQ(t->m_timenodes.size(), 6u);
  EXPECT_EQ(t->ref_timelineParent.Get()->ChildCount(), 6u);  // the old markers are gone
  EXPECT_TRUE(t->m_timenodes[0].Get()->Selected());
  EXPECT_FALSE(t->m_timenodes[1].Get()->Selected());
  EXPECT_EQ(t->m_timenodes[5].Get()->Shape(), -1);
}

TEST(GamePanelsTimeline, ANodeMessageOpensOnceAndOnlyWhenTheNodeHasALabel) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Window_Inform* inform = WindowDirector::s()->Get<Window_Inform>();
  ASSERT_NE(inform, nullptr);
  EXPECT_EQ(inform->ref_title.Get()->Text(), "高三开学");
  CloseInform();
  w.h.Advance(1.0f);

  // Node 2 has no label: no window. A refresh of the same node opens none.
  ASSERT_EQ(GameData::GetData<Data_TimeNode>("Tnode_0002").label, "");
  GameMethod::NextTimeNode(w.Status(), true);
  EXPECT_FALSE(inform->windowState);
  GameMethod::NextTimeNode(w.Status(), true);  // node 3: 教师节
  EXPECT_EQ(inform->ref_title.Get()->Text(), "教师节");
  EXPECT_TRUE(inform->windowState);
  CloseInform();
  w.h.Advance(1.0f);
  GameMethod::AddRes(w.Status(), "Res_0001", 1, true);
  w.Status().isRound = true;  // even a repeated start of the node
  MissionDirector::RefreshCurrent();
  EXPECT_FALSE(inform->windowState);

  // NextTimeNode without a refresh leaves the screen as it was.
  GameMethod::NextTimeNode(w.Status(), false);
  EXPECT_FALSE(inform->windowState);
  EXPECT_EQ(game->Con()->ref_panelTimeline.Get()->currentTimeNode, 3);
}

TEST(GamePanelsTimeline, ARetakeAfterTheLastEndNodeDoesNotWalkIntoTheTutorialsNodes) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  CloseInform();
  GameStatus& s = w.Status();
  Panel_Timeline* t = game->Con()->ref_panelTimeline.Get();
  ASSERT_GT(GameData::GetData<Data_TimeNode>().Dict.size(), 48u);  // the tutorial's records follow
  s.time_index = 47;
  GameMethod::NextTimeNode(w.Status(), true);  // node 48, the End node
  CloseInform();
  w.h.Advance(1.0f);
  ASSERT_EQ(s.currentModeID, GameData::GetData<Data_TimeNode>("Tnode_0048").mode);
  EXPECT_EQ(t->currentTimeline, "TL_0007");
  EXPECT_EQ(t->ref_label.Get()->Text(), "高四");  // the retake year, after node 40's exam
  const std::string endMode = s.currentModeID;

  // The retake: the next node, then isEnd cleared, then the screen refreshes.
  for (int retake = 0; retake < 2; ++retake) {
    GameMethod::NextTimeNode(w.Status(), true);
    EXPECT_TRUE(s.isEnd);
    EXPECT_EQ(s.currentModeID, endMode);
    s.isEnd = false;
    MissionDirector::RefreshCurrent();
    w.h.Advance(0.5f);
  }
  Window_Inform* inform = WindowDirector::s()->Get<Window_Inform>();
  ASSERT_NE(inform, nullptr);
  EXPECT_FALSE(inform->windowState);  // no message of a tutorial node
  EXPECT_EQ(t->currentTimeline, "TL_0007");
  EXPECT_EQ(t->currentTimeNode, 48);
  EXPECT_FALSE(w.h.Log().Contains(engine::LogLevel::Error, "[Panel_Timeline"));

  // A node no timeline holds is refused with an error and changes nothing.
  s.time_index = 60;
  s.isRound = true;
  t->RefreshGame();
  EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Error, "no timeline holds node 60"));
  EXPECT_EQ(t->currentTimeNode, 48);
}

TEST(GamePanelsTimeline, TheRunEndsWhereItsTimelinesEndEvenWhenTheTableGoesOn) {
  // Timelines of 3 and 4 nodes over a table of 10: node 8 is in no
  // timeline, so a retake from node 7 ends the run instead of entering it.
  RulesWorld w;
  std::string nodes = "{";
  for (int i = 1; i <= 10; ++i)
    nodes += std::string(i > 1 ? "," : "") + "\"" + GameMethod::Pad4("Tnode_", i) + "\": {\"mode\": \"m" +
             std::to_string(i) + "\"}";
  w.Table<Data_TimeNode>(nodes + "}");
  w.Table<Data_TimeLine>(R"({"TL_A": {"nodes": ["a", "b", "c"]}, "TL_B": {"nodes": ["d", "e", "f", "g"]}})");
  w.Table<Data_Surname>(R"({"Sur_0002": {"content": ["TL_A", "TL_B"]}})");
  GameStatus& s = w.Status();
  s.time_index = 6;
  GameMethod::NextTimeNode(w.Status(), false);
  EXPECT_EQ(s.currentModeID, "m7");
  EXPECT_FALSE(s.isEnd);
  GameMethod::NextTimeNode(w.Status(), false);
  EXPECT_TRUE(s.isEnd);
  EXPECT_EQ(s.currentModeID, "m7");
}

TEST(GamePanelsTask, OfferTakeCountRewardAndOfferAgain) {
  GamePanelsWorld w;
  TaskRun run(w);
  Window_TaskPlan* plan = run.Plan();
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(plan->windowState);
  EXPECT_EQ(w.SoundCount("OpenWindow"), 2);  // the node message, then the offer
  const std::string a = plan->ref_taskObject[0].Get()->TaskID;
  const std::string b = plan->ref_taskObject[1].Get()->TaskID;
  EXPECT_NE(a, b);
  const Data_Task& r = GameData::GetData<Data_Task>(a);
  EXPECT_EQ(plan->ref_taskObject[0].Get()->ref_taskContent.Get()->Text(),
            "拿取" + std::to_string(r.cond_resCount) + "张" + GameMethod::GetResIDString(r.cond_resID));
  EXPECT_EQ(plan->ref_taskObject[0].Get()->ref_taskAward.Get()->Text(), std::to_string(r.award_score));

  ASSERT_TRUE(w.h.Tap(std::string(GamePanelsWorld::kWindows) + "Window_TaskPlan/Content/Panel/Task0/ButtonTake"))
      << w.h.LastError();
  GameStatus& s = w.Status();
  EXPECT_EQ(s.currentTask.taskID, a);
  EXPECT_TRUE(s.currentTask.isGoing);
  EXPECT_EQ(s.currentTask.checkValue, r.cond_resCount);
  EXPECT_EQ(s.currentTask.checkTime, r.cond_time);
  EXPECT_FALSE(run.Panel()->IsPublished);
  EXPECT_TRUE(run.Panel()->ref_taskBody.Get()->ActiveSelf());
  const std::string need = std::to_string(r.cond_resCount);
  EXPECT_EQ(run.Panel()->ref_condProgText.Get()->Text(), "0/" + need);
  EXPECT_EQ(run.Panel()->ref_awardText.Get()->Text(), std::to_string(r.award_score));
  w.h.Advance(0.5f);

  GameMethod::AddRes(w.Status(), r.cond_resID.str(), 1, true);
  GameMethod::AddRes(w.Status(), r.cond_resID == "Res_0001" ? "Res_0002" : "Res_0001", 1, true);  // not counted
  EXPECT_EQ(run.Panel()->ref_condProgText.Get()->Text(), "1/" + need);
  // One gain larger than what is missing completes the task at once.
  GameMethod::AddRes(w.Status(), r.cond_resID.str(), r.cond_resCount + 1, true);
  EXPECT_EQ(s.attachedScore, r.award_score);
  EXPECT_EQ(s.finishTaskCount, 1);
  EXPECT_EQ(s.currentTask.taskID, "");
  EXPECT_FALSE(run.Panel()->ref_taskBody.Get()->ActiveSelf());
  EXPECT_TRUE(run.Panel()->IsPublished);
  EXPECT_TRUE(plan->windowState);  // the next offer
}

TEST(GamePanelsTask, GainsBetweenTheRewardAndTheNextChoicePayNothing) {
  GamePanelsWorld w;
  TaskRun run(w);
  ASSERT_NE(run.Plan(), nullptr);
  run.Plan()->OnSelectedTask(0);
  GameStatus& s = w.Status();
  const Data_Task& r = GameData::GetData<Data_Task>(s.currentTask.taskID);
  GameMethod::AddRes(w.Status(), r.cond_resID.str(), r.cond_resCount, true);  // done and paid
  ASSERT_EQ(s.finishTaskCount, 1);
  ASSERT_TRUE(run.Plan()->windowState);

  // Before the choice, a second card of the same resource (the record still
  // names it) must neither mark the empty task done nor pay an award.
  GameMethod::AddRes(w.Status(), r.cond_resID.str(), 1, true);
  GameMethod::AddRes(w.Status(), r.cond_resID.str(), 1, true);
  EXPECT_FALSE(s.currentTask.isDone);
  EXPECT_EQ(s.finishTaskCount, 1);
  EXPECT_EQ(s.attachedScore, r.award_score);
  EXPECT_FALSE(w.h.Log().Contains(engine::LogLevel::Error, "Data_Task"));

  // A done record without an id, however it came about, pays nothing.
  s.currentTask.isDone = true;
  MissionDirector::RefreshCurrent();
  EXPECT_EQ(s.finishTaskCount, 1);
  EXPECT_EQ(s.attachedScore, r.award_score);
  EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Warning, "[Panel_Task.Reward]"));
  EXPECT_FALSE(s.currentTask.isDone);
}

TEST(GamePanelsTask, TheAdRefreshReplacesBothOffersAndKeepsTheWindowOpen) {
  GamePanelsWorld w;
  TaskRun run(w);
  Window_TaskPlan* plan = run.Plan();
  ASSERT_NE(plan, nullptr);
  w.Status().isFreeAd = true;  // the reward is granted at once
  std::set<std::pair<std::string, std::string>> seen;
  for (int k = 0; k < 12; ++k) {
    plan->ADRefresh();
    const std::string a = plan->ref_taskObject[0].Get()->TaskID;
    const std::string b = plan->ref_taskObject[1].Get()->TaskID;
    EXPECT_NE(a, b);
    seen.insert({a, b});
  }
  EXPECT_GT(seen.size(), 1u);
  EXPECT_TRUE(plan->windowState);
  EXPECT_EQ(w.Status().currentTask.taskID, "");
}
