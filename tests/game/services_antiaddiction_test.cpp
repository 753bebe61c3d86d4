#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/data/Settings.h"
#include "examyear/run/GameStatus.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/services/ScriptedAntiAddiction.h"

namespace {

const std::string kGranted = "实名认证成功，点击画面开始游戏";
const std::string kNoPlay = "用户当前无法进行游戏";
const std::string kTimeLimit = "时长限制";

// The engine headless on the manual clock, a root with the project (for
// notices), a run state of the test's own, and the gate on a scripted
// provider.
class AntiAddiction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    Settings::Reload();
    RegisterGameLayouts();
    ASSERT_NE(CreateGameRoot(h.Root(), {.data = false, .audio = false}), nullptr);
    auto p = std::make_unique<ScriptedAntiAddiction>();
    provider = p.get();
    AntiAddictionGate::UseProvider(std::move(p));
  }
  void TearDown() override {
    AntiAddictionGate::UseProvider(nullptr);
    Settings::Reload();
  }

  // A title screen opening: a view with the gate.
  AntiAddictionGate* OpenTitle() {
    engine::View* title = h.Root()->CreateChild("Title");
    return title->AddComponent<AntiAddictionGate>();
  }
  bool Permitted() { return status.has_antiAddict; }
  int Notices(const std::string& text) {
    int n = 0;
    for (auto& line : h.Log().Lines())
      if (line.level == engine::LogLevel::Info && line.text == text) ++n;
    return n;
  }

  engine::testing::Harness h;
  GameStatus status;
  ScriptedAntiAddiction* provider = nullptr;
};

TEST_F(AntiAddiction, CodesGrantAndWithdrawPermission) {
  struct Step {
    int code;
    bool permitted;       // after the report
    std::string notice;   // shown for it, or ""
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"granted", {{500, true, kGranted}}},
      {"granted, then the time limit", {{500, true, kGranted}, {1050, false, kTimeLimit}}},
      {"granted, then no play", {{500, true, kGranted}, {1030, false, kNoPlay}}},
      {"no play, then granted", {{1030, false, kNoPlay}, {500, true, kGranted}}},
      {"another code is only logged", {{500, true, kGranted}, {42, true, ""}, {1001, true, ""}}},
  };
  AntiAddictionGate* gate = OpenTitle();
  provider->Report(500, "early");  // before any start-up: no state to write to
  h.Step();
  EXPECT_FALSE(Permitted());
  EXPECT_EQ(Notices(kGranted), 1);
  ASSERT_TRUE(gate->StartUp(status, "u123456789012345"));  // never answers by itself
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    status.has_antiAddict = false;
    for (const Step& s : c.steps) {
      h.Log().Clear();
      provider->Report(s.code, "msg" + std::to_string(s.code));
      EXPECT_TRUE(h.Log().Lines().empty()) << "handled inside the provider's call";
      h.Step();
      EXPECT_EQ(Permitted(), s.permitted) << s.code;
      EXPECT_TRUE(h.Log().Contains("code: " + std::to_string(s.code) + " error Message: msg" + std::to_string(s.code)));
      for (const std::string& n : {kGranted, kNoPlay, kTimeLimit}) EXPECT_EQ(Notices(n), n == s.notice ? 1 : 0) << s.code << " " << n;
    }
  }
}

TEST_F(AntiAddiction, InitialisedOnceWithTheSettings) {
  EXPECT_FALSE(AntiAddictionGate::Initialised());
  OpenTitle();
  ASSERT_EQ(provider->inits.size(), 1u);
  EXPECT_EQ(provider->inits[0].clientId, Settings::GetString("anti_addiction_client_id", "?"));
  EXPECT_EQ(provider->inits[0].clientId.size(), 18u);
  EXPECT_FALSE(provider->inits[0].useStoreLogin);
  EXPECT_FALSE(provider->inits[0].showSwitchAccount);
  // The title goes and comes back (a Goto): no second initialisation.
  engine::View::Destroy(h.Root()->Find("Title"));
  h.Step();
  OpenTitle()->StartUp(status, "u123456789012345");
  EXPECT_EQ(provider->inits.size(), 1u);

  // A malformed client id is named, and still handed over.
  Settings::Set("anti_addiction_client_id", "Not-An-Id");
  AntiAddictionGate::UseProvider(std::make_unique<ScriptedAntiAddiction>());
  OpenTitle();
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "anti_addiction_client_id \"Not-An-Id\""));
}

TEST_F(AntiAddiction, OneVerificationPendingUntilAReportOrThirtySeconds) {
  provider->answers.push_back({{1.0f, 1030, "no"}});  // first start: refused after 1 s
  provider->answers.push_back({});                    // second: never answers
  provider->answers.push_back({{0.0f, 500, "ok"}});
  AntiAddictionGate* gate = OpenTitle();

  EXPECT_TRUE(gate->StartUp(status, "u123456789012345"));
  EXPECT_FALSE(gate->StartUp(status, "u123456789012345"));  // a second tap while pending
  EXPECT_EQ(provider->startUps.size(), 1u);
  h.Advance(1.1f);
  EXPECT_FALSE(Permitted());
  EXPECT_EQ(Notices(kNoPlay), 1);
  EXPECT_FALSE(AntiAddictionGate::Pending());

  // After a 1030 the next start asks again, with the same id; it never answers.
  EXPECT_TRUE(gate->StartUp(status, "u123456789012345"));
  EXPECT_EQ(provider->startUps, (std::vector<std::string>{"u123456789012345", "u123456789012345"}));
  h.Advance(29.5f);
  EXPECT_FALSE(gate->StartUp(status, "u123456789012345"));
  h.Advance(1.0f);
  EXPECT_FALSE(AntiAddictionGate::Pending());
  EXPECT_TRUE(gate->StartUp(status, "u123456789012345"));
  h.Advance(0.1f);
  EXPECT_TRUE(Permitted());

  EXPECT_FALSE(gate->StartUp(status, ""));  // no id: refused, logged
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[AntiAddictionGate.StartUp] no user id"));
}

TEST_F(AntiAddiction, LeaveGameIsReportedWithoutAGate) {
  AntiAddictionGate::LeaveGame();
  OpenTitle();
  AntiAddictionGate::LeaveGame();
  EXPECT_EQ(provider->leaves, 2);
}

TEST_F(AntiAddiction, TheProgramsLocalProviderGrantsHalfASecondAfterStartUp) {
  AntiAddictionGate::UseProvider(nullptr);  // what the settings choose: "local"
  AntiAddictionGate* gate = OpenTitle();
  ASSERT_TRUE(gate->StartUp(status, "u123456789012345"));
  h.Advance(0.45f);
  EXPECT_FALSE(Permitted());
  h.Advance(0.1f);
  EXPECT_TRUE(Permitted());
  EXPECT_EQ(Notices(kGranted), 1);
  EXPECT_EQ(engine::HttpClient::s().Pending(), 0u);  // no network
  AntiAddictionGate::LeaveGame();                    // accepted, nothing reported
  h.Advance(1);
  EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, "[AntiAddiction"));
}

}  // namespace
