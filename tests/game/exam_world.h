#pragma once
// The world of the exam tests: the whole game booted headless with a save
// file in a fresh data folder, the scripted ad network, and a run standing
// at an End node with the exam-ready window open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/random/Random.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/Settings.h"
#include "examyear/exam/Window_ExamReady.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Inform.h"
#include "support/TestFolders.h"

class ExamWorld : public ::testing::Test {
 protected:
  std::filesystem::path dataDir;
  engine::testing::Harness h;
  GameManager* root = nullptr;
  ScriptedAdProvider* net = nullptr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds a '/', which would make the folder
    // a subfolder of one that nothing removes.
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dataDir = std::filesystem::temp_directory_path() / ("examyear_exam_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dataDir);
    setenv("EXAMYEAR_DATA_DIR", dataDir.c_str(), 1);
    ASSERT_TRUE(h.Boot());
    Settings::Reload();
    RegisterGameLayouts();
    AdDirector::SetProviderFactory([this](AdDirector&) {
      auto p = std::make_unique<ScriptedAdProvider>();
      net = p.get();
      return p;
    });
    root = CreateGameRoot(h.Root(), {.audio = false});
    ASSERT_NE(root, nullptr);
    AdDirector::s()->SetupAdSdk();
    ASSERT_NE(net, nullptr);
    engine::Random::Seed(2026);
  }
  void TearDown() override {
    AdDirector::SetProviderFactory(nullptr);
    TestFolders::RestoreDataDir();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  template <class T>
  T* Shown() {
    WindowDirector* d = WindowDirector::Existing();
    T* w = d ? d->Get<T>() : nullptr;
    return w && w->windowState && w->GetView()->ActiveInHierarchy() ? w : nullptr;
  }
  MissionBase* Current() { return MissionDirector::CurrentScreen(); }
  bool Tap(engine::View* v) { return v && h.Tap(v); }
  bool Tap(engine::Component* c, const char* path) { return c && Tap(c->GetView()->Find(path)); }

  // A run of the student with this score, standing at End node `node`;
  // the ready window is open.
  void RunAtEnd(int node = 40, int score = 640) {
    GameStatus& s = GameData::Status();
    s.Clear();
    s.playerName = "林小满";
    s.profilePath = "profile_02";
    Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
    ASSERT_NE(game, nullptr);
    game->ResetGame();
    h.Advance(0.6f);
    ServeWindows();
    GameMethod::AddScore(s, score - s.attachedScore, false);  // the score rule writes calScore
    s.time_index = node - 1;
    GameMethod::NextTimeNode(s, true);
    h.Advance(0.6f);
    ASSERT_EQ(s.currentModeID, "end");
    ASSERT_EQ(s.calScore, score);
  }
  // The node's message and a task offer (taken), as a player would.
  void ServeWindows() {
    for (int i = 0; i < 4; ++i) {
      if (Shown<Window_Inform>()) WindowDirector::s()->Close<Window_Inform>();
      if (auto* plan = Shown<Window_TaskPlan>()) {
        ASSERT_TRUE(Tap(plan, "Content/Panel/Task0/ButtonTake")) << h.LastError();
      }
      h.Advance(0.4f);
    }
  }
  // On to the exam end screen through the ready window and the progress.
  void SitExam() {
    ASSERT_NE(Shown<Window_ExamReady>(), nullptr);
    ASSERT_TRUE(Tap(Shown<Window_ExamReady>(), "Content/Panel/ButtonClick")) << h.LastError();
    h.Advance(3.2f);
  }
  // The scripted network loads, shows and ends the video.
  void Video(bool verified) {
    for (int i = 0; i < 20 && !net->FinishLoad(); ++i) h.Advance(0.05f);
    h.Advance(0.1f);
    net->FinishVideo(verified);
    h.Advance(0.1f);
  }
};
