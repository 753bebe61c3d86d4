#pragma once
// The world of the game-screen tests: the headless harness on the manual
// clock, a root with the project's layers, every data table of the game, the
// standard windows and the game screen's layouts, and the sounds asked for
// recorded with their game time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "engine/widgets/Label.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/shell/Project.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Kit.h"

struct GamePanelsWorld {
  engine::testing::Harness h;
  GameManager* root = nullptr;
  std::vector<std::pair<double, std::string>> sounds;

  static constexpr const char* kScreen = "Camera/Project/MissionParent/Mission_Game/";
  static constexpr const char* kWindows = "Camera/Project/WindowParent/";

  GamePanelsWorld() {
    if (!h.Boot()) {
      ADD_FAILURE() << "harness did not boot: " << h.LastError();
      return;
    }
    GameManager::SetRunStartup(false);
    root = h.Root()->AddComponent<GameManager>();
    GameManager::SetRunStartup(true);
    Project::RegisterLayout();
    Project::LoadProject(*root);
    GameData::RegisterDatas(*root);
    ShellKit::RegisterStandardElements();
    ShellAudio::ResetHooks();
    ShellAudio::Current().playSound = [this](std::string_view key) {
      sounds.emplace_back(engine::Time::Now(), std::string(key));
    };
    Mission_Game::RegisterLayout();
  }
  ~GamePanelsWorld() { ShellAudio::ResetHooks(); }

  GameStatus& Status() { return GameData::Status(); }

  // A fresh run on the game screen, opened and set up.
  Mission_Game* StartRun() {
    Status().Clear();
    Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
    if (!game) return nullptr;
    game->ResetGame();
    h.Advance(0.5f);
    return game;
  }

  engine::View* Find(const std::string& path) { return h.FindView(path); }
  engine::View* Screen(const std::string& path) { return h.FindView(kScreen + path); }
  engine::View* Window(const std::string& path) { return h.FindView(kWindows + path); }
  std::string Text(const std::string& screenPath) {
    engine::View* v = Screen(screenPath);
    engine::Label* l = v ? v->GetComponent<engine::Label>() : nullptr;
    return l ? l->Text() : "<no label at " + screenPath + ">";
  }
  bool WindowShown(const std::string& name) {
    engine::View* v = Window(name);
    return v && v->ActiveInHierarchy();
  }
  int SoundCount(const std::string& key) const {
    int n = 0;
    for (const auto& s : sounds) n += s.second == key;
    return n;
  }
};
