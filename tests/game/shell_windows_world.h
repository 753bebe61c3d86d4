#pragma once
// The world of the standard-window tests: the headless harness, a root
// (GameManager running no start-up) with the project's layers, the standard
// layouts registered and the card tables loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/Harness.h"
#include "engine/widgets/Label.h"
#include "examyear/core/GameManager.h"
#include "examyear/app/Boot.h"
#include "examyear/shell/Project.h"
#include "examyear/data/DataRecords.h"
#include "examyear/shell/ShellKit.h"

struct ShellWindowsWorld {
  engine::testing::Harness h;
  GameManager* root = nullptr;

  ShellWindowsWorld() {
    if (!h.Boot()) {
      ADD_FAILURE() << "harness did not boot: " << h.LastError();
      return;
    }
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.data = false, .audio = false});
  }

  void LoadCardTables() {
    root->Register_Data<Data_Vocab>();
    root->Register_Data<Data_Res>();
    root->Register_Data<Data_Buff>();
    root->Register_Data<Data_Effect>();
  }

  static constexpr const char* kWindows = "GameManager/Camera/Project/WindowParent/";
  static constexpr const char* kOverlays = "GameManager/Camera/Project/OverlayParent/";
  engine::View* Find(const std::string& path) { return h.FindView(path); }
};
