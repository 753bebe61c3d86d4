#pragma once
// The world of the game-screen tests: the headless harness on the manual
// clock, a root with the project's layers, every data table of the game, the
// standard windows and the game screen's layouts; the sounds asked for are
// read from the audio service's request lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "engine/widgets/Label.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/app/Boot.h"
#include "examyear/shell/Project.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/ShellKit.h"

struct GamePanelsWorld {
  engine::testing::Harness h;
  GameManager* root = nullptr;
  // Sound requests before this log line are forgotten (ForgetSounds).
  size_t soundsFrom = 0;

  static constexpr const char* kScreen = "GameManager/Camera/Project/MissionParent/Mission_Game/";
  static constexpr const char* kWindows = "GameManager/Camera/Project/WindowParent/";

  GamePanelsWorld() {
    if (!h.Boot()) {
      ADD_FAILURE() << "harness did not boot: " << h.LastError();
      return;
    }
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.save = false, .audio = false});
  }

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
  int SoundCount(const std::string& key) {
    const auto& lines = h.Log().Lines();
    int n = 0;
    for (size_t i = soundsFrom; i < lines.size(); ++i) n += lines[i].text == "[UIAudioManager.PlaySound]= " + key;
    return n;
  }
  void ForgetSounds() { soundsFrom = h.Log().Lines().size(); }
};
