// A whole run played through taps on the real game screen: every deal mode,
// paid actions through the scripted ad network, tasks taken and rewarded,
// until the End node's mode asks for the exam. Screenshots of each mode in
// the middle of a pick go to the tests' output folder. A second run state is
// played side by side (the rules and a mode panel of its own on it, as the
// tutorial will): it must leave the run's state as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/random/Random.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/run/CardOperations.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/core/GameManager.h"
#include "examyear/shell/Project.h"
#include "examyear/data/Settings.h"
#include "examyear/modes/ModeBlind.h"
#include "examyear/modes/ModeChoice.h"
#include "examyear/exam/Window_ExamReady.h"
#include "examyear/modes/ModeEnd.h"
#include "examyear/modes/ModeNormal.h"
#include "examyear/modes/ModeRandom.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/run/BuffScore.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/modes/Window_MessageCard.h"

namespace {

engine::View* FindNamed(engine::View* v, const std::string& name) {
  if (!v) return nullptr;
  if (v->Name() == name && v->ActiveInHierarchy()) return v;
  for (auto& c : v->Children())
    if (engine::View* f = FindNamed(c.get(), name)) return f;
  return nullptr;
}

// Every field of a run state that play changes, written out: equal texts,
// equal states.
std::string Snapshot(const GameStatus& s) {
  std::string t = std::to_string(s.isRound) + std::to_string(s.isEnd) + " " + s.currentModeID + " " +
                  std::to_string(s.time_index) + " score " + std::to_string(s.calScore) + std::to_string(s.isOverMax) +
                  " " + std::to_string(s.attachedScore) + " tasks " + std::to_string(s.finishTaskCount) + " " +
                  s.currentTask.taskID + "/" + s.currentTask.checkRes.value_or("-") + "/" +
                  std::to_string(s.currentTask.checkValue) + std::to_string(s.currentTask.isDone) +
                  std::to_string(s.currentTask.isGoing) + " ads " + std::to_string(s.adCount) + " |";
  for (const auto& [id, n] : s.currentReses) t += " " + id + "=" + std::to_string(n);
  t += " |";
  for (const auto& id : s.buffList) t += " " + id;
  for (const auto* cards : {&s.pileResCards, &s.graveResCards, &s.pileBuffCards, &s.graveBuffCards,
                            &s.pileEffectCards, &s.graveEffectCards}) {
    t += " |";
    for (const CardModel& c : *cards) t += " " + c.cardID();
  }
  for (const auto& [id, n] : s.items) t += " " + id + "=" + std::to_string(n);
  return t;
}

// A second run state with a controller and a mode panel of its own, under a
// view that is never shown, driven a step whenever the run enters a node:
// gains, a buff, an effect and its next node dealt by its panel. Its draws
// leave the shared generator as they found it, so the run draws what it
// would draw alone.
struct SideRun {
  GameStatus status;
  Controller_Game* con = nullptr;
  Panel_Mode* panel = nullptr;

  void Start(engine::View* parent) {
    const auto generator = engine::Random::Generator();
    engine::View* holder = parent->CreateChild("SideRun");
    holder->SetActive(false);
    con = holder->AddComponent<Controller_Game>();
    engine::View* modes = ShellKit::Place(holder, "Panel_Mode", {0.5f, 1}, {1000, 1090}, {0, -540});
    panel = Panel_Mode::Build(modes, con, nullptr);
    con->ref_panelMode = panel;
    status.Clear();
    con->BindStatus(status);
    panel->Init(status);
    con->Refresh();
    engine::Random::Generator() = generator;
  }
  void Step() {
    const auto generator = engine::Random::Generator();
    GameMethod::AddRes(status, "Res_0001", 2, false);
    CardModel buff = CardOperations::DealCard(status, Enum_CardType::BuffCard);
    if (!buff.IsNull()) GameMethod::AddBuff(status, buff.cardID(), false);
    GameMethod::AddScore(status, 3, false);
    CardModel effect = con->DealCard(Enum_CardType::EffectCard);
    if (!effect.IsNull()) con->ProcessCard(effect);  // its rule, then the side's own refresh
    // Up to the node before the End: the End mode would ask for the exam.
    const std::string next = GameMethod::Pad4("Tnode_", status.time_index + 1);
    if (status.time_index < GameMethod::RunNodeCount() && GameData::GetData<Data_TimeNode>(next).mode != "end") {
      GameMethod::NextTimeNode(status, false);
      con->Refresh();
    }
    engine::Random::Generator() = generator;
  }
};

struct Player {
  engine::testing::Harness& h;
  ScriptedAdProvider* net = nullptr;
  std::set<std::string> shots;

  template <class T>
  T* Shown() {
    WindowDirector* d = WindowDirector::Existing();
    T* w = d ? d->Get<T>() : nullptr;
    return w && w->windowState && w->GetView()->ActiveInHierarchy() ? w : nullptr;
  }
  // Dismisses the window on top, if any; true when one was served.
  bool ServeWindows() {
    if (auto* w = Shown<Window_MessageCard>()) return Tap(FindNamed(w->GetView(), "ButtonOK"));
    if (auto* w = Shown<Window_TaskPlan>()) return Tap(w->GetView()->Find("Content/Panel/Task0/ButtonTake"));
    if (auto* w = Shown<Window_Inform>()) return Tap(FindNamed(w->GetView(), "ButtonOK"));
    return false;
  }
  bool Tap(engine::View* v) {
    if (!v) return false;
    return h.Tap(v);
  }
  bool TapCard(ModeBase* mode, int index) { return Tap(mode->PropCard(index)->ref_raycast.Get()); }
  void Shot(const std::string& name) {
    if (shots.insert(name).second) h.Screenshot("game_modes_" + name);
  }
  void Reward() {
    for (int i = 0; i < 20 && !net->FinishLoad(); ++i) h.Advance(0.05f);
    h.Advance(0.1f);
    net->FinishVideo(true);
    h.Advance(0.1f);
  }
};

}  // namespace

TEST(GameE2E, AWholeRunThroughEveryDealModeUntilTheExam) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot()) << h.LastError();
  Settings::Reload();
  RegisterGameLayouts();
  GameManager* root = CreateGameRoot(h.Root(), {.save = false, .audio = false});
  ASSERT_NE(root, nullptr);
  Player p{h, nullptr, {}};
  AdDirector::SetProviderFactory([&p](AdDirector&) {
    auto net = std::make_unique<ScriptedAdProvider>();
    p.net = net.get();
    return net;
  });
  UIAudioManager* audio = UIAudioManager::s();
  audio->Init();
  engine::Random::Seed(2026);

  GameStatus& s = GameData::Status();
  s.Clear();
  Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
  ASSERT_NE(game, nullptr);
  game->ResetGame();
  h.Advance(0.6f);
  Panel_Mode* panel = game->GetView()->Find("Panel_Mode")->GetComponent<Panel_Mode>();
  ASSERT_NE(panel, nullptr);
  SideRun side;
  std::string before = Snapshot(s);
  side.Start(h.Root());
  ASSERT_EQ(Snapshot(s), before) << "the side state's set-up touched the run";
  int sideNode = s.time_index;

  std::set<std::string> modesMet;
  std::set<std::string> paid;
  int node = s.time_index;
  ASSERT_EQ(node, 1);
  int steps = 0;
  while (s.currentModeID != "end" && steps++ < 4000) {
    if (p.ServeWindows()) {
      h.Advance(0.6f);
      continue;
    }
    if (Project::s()->NoTouch()) {
      h.Advance(0.1f);
      continue;
    }
    ModeBase* mode = panel->GetMode(s.currentModeID);
    ASSERT_NE(mode, nullptr) << s.currentModeID;
    modesMet.insert(s.currentModeID);
    const std::string& name = s.currentModeID;

    if (name == "normal") {
      // Prefer the running task's resource, then any resource, then the top row.
      int pick = -1;
      for (int i = 8; i >= 0; --i) {
        if (!mode->HasCard(i) || mode->PropCard(i)->IsBack()) continue;
        const CardModel& c = mode->CardTable[size_t(i)];
        if (pick < 0 || (s.currentTask.checkRes && c.cardID() == *s.currentTask.checkRes)) pick = i;
      }
      if (pick < 0) {  // still turning face up
        h.Advance(0.2f);
        continue;
      }
      ASSERT_TRUE(p.TapCard(mode, pick)) << h.LastError();
      h.Advance(0.2f);
      p.Shot("normal");
    } else if (name == "choice") {
      auto* choice = static_cast<ModeChoice*>(mode);
      if (!paid.count("choice")) {
        h.Advance(0.6f);
        p.Shot("choice");
        ASSERT_TRUE(p.Tap(choice->GetView()->Find("ButtonArea/ButtonAd"))) << h.LastError();
        p.Reward();
        paid.insert("choice");
        h.Advance(0.3f);
      }
      bool tapped = false;
      for (int c = 0; c < 3 && !tapped; ++c) {
        int e = choice->GetEdgeIndex(c);
        if (e >= 0 && !choice->PropCard(e)->IsBack()) tapped = p.TapCard(choice, e);
      }
      if (!tapped) h.Advance(0.3f);
    } else if (name == "blind") {
      auto* blind = static_cast<ModeBlind*>(mode);
      int slot = -1;
      for (int i = 0; i < 6 && slot < 0; ++i)
        if (blind->HasCard(i)) slot = i;
      if (slot < 0) {
        h.Advance(0.3f);
        continue;
      }
      if (!paid.count("blind")) {
        ASSERT_TRUE(p.Tap(blind->GetView()->Find("ButtonArea/ButtonAd"))) << h.LastError();
        p.Reward();
        paid.insert("blind");
        h.Advance(0.3f);
        ASSERT_TRUE(blind->IsShowAll);
      }
      if (blind->PropCard(slot)->IsBack()) {
        ASSERT_TRUE(p.TapCard(blind, slot));
        h.Advance(0.3f);
      }
      ASSERT_TRUE(p.TapCard(blind, slot)) << h.LastError();
      h.Advance(0.2f);
      p.Shot("blind");
    } else if (name == "random") {
      auto* random = static_cast<ModeRandom*>(mode);
      if (random->isRolling) {
        h.Advance(0.2f);
        if (random->isRolling && !p.Shown<Window_MessageCard>()) p.Shot("random");
        continue;
      }
      ASSERT_TRUE(p.Tap(random->GetView()->Find("ButtonArea/ButtonRoll"))) << h.LastError();
      h.Advance(1.2f);
    }
    h.Advance(0.5f);

    // On the way: one node at a time, and the score the panel shows is the
    // one the held buffs and resources give.
    ASSERT_GE(s.time_index, node);
    ASSERT_LE(s.time_index, node + 1);
    node = s.time_index;
    if (!Project::s()->NoTouch()) {
      ASSERT_EQ(s.calScore, BuffScore::CalScore(s, GameData::GetData<Data_Buff>()).score);
    }
    if (s.time_index != sideNode) {
      sideNode = s.time_index;
      before = Snapshot(s);
      side.Step();
      ASSERT_EQ(Snapshot(s), before) << "a side step touched the run at node " << s.time_index;
    }
  }
  h.Advance(0.5f);
  EXPECT_EQ(s.currentModeID, "end");
  EXPECT_EQ(s.time_index, 40);
  EXPECT_FALSE(s.isEnd);
  for (const char* m : {"normal", "choice", "blind", "random"}) EXPECT_TRUE(modesMet.count(m)) << m;
  EXPECT_EQ(paid.size(), 2u);
  EXPECT_GE(s.finishTaskCount, 1);
  EXPECT_GT(s.attachedScore, 0);
  EXPECT_GT(s.calScore, 0);
  EXPECT_FALSE(s.buffList.empty());
  EXPECT_TRUE(h.Log().Contains("[ModeEnd.Refresh] Window_ExamReady is asked for."));
  EXPECT_NE(p.Shown<Window_ExamReady>(), nullptr);
  ModeEnd* end = static_cast<ModeEnd*>(panel->GetMode("end"));
  EXPECT_TRUE(end->AnimIsActive());
  p.Shot("end");
  h.Advance(0.1f);
  EXPECT_TRUE(audio->Music()->Source().IsPaused()) << "the End mode stopped the music";

  // The side state went its own way on its own piles, its score kept by the
  // same rule; each panel follows its own state.
  EXPECT_GT(side.status.time_index, 30);
  EXPECT_NE(Snapshot(side.status), Snapshot(s));
  EXPECT_EQ(side.status.calScore, BuffScore::CalScore(side.status, GameData::GetData<Data_Buff>()).score);
  EXPECT_GT(side.status.calScore, 0);
  EXPECT_FALSE(side.status.buffList.empty());
  EXPECT_EQ(panel->Status, &s);
  EXPECT_EQ(side.panel->Status, &side.status);
  EXPECT_NE(side.panel->lastModeID, "");

  AdDirector::SetProviderFactory(nullptr);
}
