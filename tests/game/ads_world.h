#pragma once
// A world for the rewarded-ad tests: the engine headless on the manual
// clock, a root (GameManager, start-up off) with the project from
// "Prefabs/Camera", the notice and loading overlay layouts, and an AdDirector
// on a scripted network.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Label.h"
#include "engine/time/Deferred.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Project.h"
#include "examyear/data/Settings.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AdPositionID.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/app/Boot.h"
#include "examyear/shell/Overlay_Loading.h"
#include "examyear/shell/Overlay_Log.h"

namespace ads_test {

class AdWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    Settings::Reload();
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.data = false, .audio = false});
    ASSERT_NE(root, nullptr);
    rootView = root->GetView();
    project = Project::s();
    ASSERT_NE(project, nullptr);
    AdDirector::SetProviderFactory([this](AdDirector&) {
      auto p = std::make_unique<ScriptedAdProvider>();
      net = p.get();
      return p;
    });
    ads = AdDirector::s();
    ASSERT_NE(net, nullptr);
    tag = AdPositionID::LogTag();
    ASSERT_FALSE(tag.empty());
  }
  void TearDown() override {
    AdDirector::SetProviderFactory(nullptr);
  }

  bool LoadingShown() {
    OverlayDirector* d = OverlayDirector::Existing();
    if (!d) return false;
    auto it = d->Children.find(std::string(Overlay_Loading::TypeName));
    return it != d->Children.end() && it->second && it->second->GetView()->ActiveInHierarchy();
  }
  bool Covered() { return project->NoTouch(); }
  // How often text was shown to the player as a notice (each notice is
  // logged as it is, alone on its line).
  int Notices(const std::string& text) {
    int n = 0;
    for (auto& line : h.Log().Lines())
      if (line.level == engine::LogLevel::Info && line.text == text) ++n;
    return n;
  }

  // How many floating notices on the screen read text now.
  int OnScreen(const std::string& text) {
    int n = 0;
    for (Overlay_Log* log : h.FindAll<Overlay_Log>())
      if (log->logText.Get() && log->logText->Text() == text) ++n;
    return n;
  }

  engine::testing::Harness h;
  engine::View* rootView = nullptr;
  GameManager* root = nullptr;
  Project* project = nullptr;
  AdDirector* ads = nullptr;
  ScriptedAdProvider* net = nullptr;
  std::string tag;
};

inline const std::string kRetry = "获取广告失败，请重试";
inline const std::string kLoadFirst = "广告还没准备好，请稍后再试";
inline const std::string kPlayError = "广告播放失败，请稍后再试";

}  // namespace ads_test
