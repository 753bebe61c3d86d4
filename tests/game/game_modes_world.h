#pragma once
// The world of the deal-mode tests: the headless harness on the manual
// clock, a root (start-up off) with the project's layers, every data table,
// the standard windows, a scripted ad network and a small game screen: a
// controller whose refresh reaches the mode panel (as the game screen's
// does), the mode panel built in a 1000 x 1090 container, the award layer
// with nine resource cells, a score display and a piles button.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/run/INavigation.h"
#include "examyear/app/Boot.h"
#include "examyear/shell/Project.h"
#include "examyear/data/Settings.h"
#include "examyear/modes/ModeBlind.h"
#include "examyear/modes/ModeChoice.h"
#include "examyear/modes/ModeEnd.h"
#include "examyear/modes/ModeNormal.h"
#include "examyear/modes/ModeRandom.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Prop_AwardObject.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "examyear/shell/ShellKit.h"

namespace modes_test {

// The refresh of the current screen, as the game screen answers it.
struct GameNavigation : INavigation {
  engine::Handle<Controller_Game> con;
  int refreshes = 0;
  GameNavigation() { Navigation::Register(this); }
  ~GameNavigation() override { Navigation::Unregister(this); }
  void RefreshCurrent() override {
    ++refreshes;
    if (Controller_Game* c = con.Get()) c->Refresh();
  }
};

class ModesWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    Settings::Reload();
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.save = false, .audio = false});
    ASSERT_NE(root, nullptr);
    rootView = root->GetView();
    AdDirector::SetProviderFactory([this](AdDirector&) {
      auto p = std::make_unique<ScriptedAdProvider>();
      net = p.get();
      return p;
    });
    engine::Random::Seed(1234);
    GameData::Status().Clear();

    engine::View* screen = Project::s()->GetView()->Find("MissionParent")->CreateChild("Screen");
    screen->Rect().Stretch();
    con = screen->AddComponent<Controller_Game>();
    con->BindStatus(GameData::Status());
    nav.con = con;
    engine::View* container = ShellKit::Place(screen, "Panel_Mode", {0.5f, 1}, {1000, 1090}, {0, -540});
    engine::View* awardLayer = ShellKit::Stretch(screen, "AwardParent");
    con->ref_awardParent = awardLayer;
    awards = awardLayer->AddComponent<Prop_AwardsParent>();
    awards->ref_scoreRect = ShellKit::Place(screen, "Score", {0.5f, 1}, {520, 200}, {0, -22});
    awards->ref_pileRect = ShellKit::Place(screen, "ButtonPiles", {0, 1}, {190, 110}, {28, -66});
    for (int i = 1; i <= 9; ++i) {
      std::string id = "Res_000" + std::to_string(i);
      resLines[id] = ShellKit::Place(screen, id, {0, 1}, {110, 130}, {float(i) * 112, -400});
    }
    awards->m_findResLine = [this](const std::string& id) -> engine::View* {
      auto it = resLines.find(id);
      return it == resLines.end() ? nullptr : it->second;
    };
    panel = Panel_Mode::Build(container, con, awards);
    con->ref_panelMode = panel;
    h.Step();
  }
  void TearDown() override {
    AdDirector::SetProviderFactory(nullptr);
  }

  // A new run on the screen: the panel set up and the first refresh.
  void StartRun() {
    panel->Init(GameData::Status());
    con->Refresh();
  }
  template <class T>
  T* Mode() {
    for (auto& m : panel->ref_modes)
      if (T* t = dynamic_cast<T*>(m.Get())) return t;
    return nullptr;
  }
  // Makes `mode_name` the mode of a fresh node and refreshes the screen.
  void EnterNode(const std::string& mode_name) {
    GameStatus& s = GameData::Status();
    s.currentModeID = mode_name;
    s.isRound = true;
    con->Refresh();
  }
  bool Covered() { return Project::s()->NoTouch(); }
  bool TapCard(ModeBase* mode, int index) { return h.Tap(mode->PropCard(index)->ref_raycast.Get()); }
  int Sounds(const std::string& key) {
    int n = 0;
    for (auto& line : h.Log().Lines())
      if (line.text == "[UIAudioManager.PlaySound]= " + key) ++n;
    return n;
  }
  int LogCount(const std::string& text) {
    int n = 0;
    for (auto& line : h.Log().Lines())
      if (line.text == text) ++n;
    return n;
  }
  // A free reward: the scripted network loads, shows and verifies.
  void GrantReward() {
    ASSERT_TRUE(net->FinishLoad());
    h.Advance(0.1f);
    ASSERT_TRUE(net->FinishVideo(true));
    h.Advance(0.1f);
  }

  engine::testing::Harness h;
  engine::View* rootView = nullptr;
  GameManager* root = nullptr;
  GameNavigation nav;
  Controller_Game* con = nullptr;
  Prop_AwardsParent* awards = nullptr;
  Panel_Mode* panel = nullptr;
  ScriptedAdProvider* net = nullptr;
  std::map<std::string, engine::View*> resLines;
  // Requests the End mode made for the exam-ready window (each is logged).
  int ExamReadyAsks() {
    int n = 0;
    for (auto& line : h.Log().Lines()) n += line.text.find("Window_ExamReady is asked for.") != std::string::npos;
    return n;
  }
};

}  // namespace modes_test
