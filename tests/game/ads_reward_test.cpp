// The rewarded-ad request on a scripted network: the paths to a reward,
// the time-out, failures, and what the player sees meanwhile.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"

using namespace ads_test;

TEST_F(AdWorld, FreeAdvertModeCompletesBeforeReturningWithoutTouchingAnything) {
  GameData::Status().isFreeAd = true;
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(net->inits.empty());
  EXPECT_TRUE(net->loads.empty());
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(engine::Deferred::PendingCount(ads), 0u);
  h.Advance(12);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Notices(kRetry), 0);
}

TEST_F(AdWorld, VerifiedRewardRunsTheCompletionOnceAfterTheShow) {
  ads->SetupAdSdk();
  ASSERT_EQ(net->inits.size(), 1u);
  EXPECT_EQ(net->inits[0].appId, AdPositionID::APP_ID());
  EXPECT_TRUE(AdPositionID::IsDigits(net->inits[0].appId, 7));
  EXPECT_EQ(net->inits[0].appName.size(), 9u);
  EXPECT_TRUE(net->inits[0].logging);
  EXPECT_TRUE(ads->isInitAdSdk);

  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  ASSERT_EQ(net->loads.size(), 1u);
  const AdRewardSlot& slot = net->loads[0];
  EXPECT_EQ(slot.unitId, AdPositionID::REWARD_VIDEO_NORMAL());
  EXPECT_TRUE(AdPositionID::IsDigits(slot.unitId, 9));
  EXPECT_EQ(slot.rewardName, "金币");
  EXPECT_EQ(slot.rewardAmount, 3);
  EXPECT_EQ(slot.customData, AdPositionID::CustomData());
  EXPECT_TRUE(Covered());
  EXPECT_TRUE(LoadingShown());

  h.Advance(2);
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(net->shows, 0);
  ASSERT_TRUE(net->FinishLoad());
  // The ad's own lines go to the log only; the player sees none of them.
  EXPECT_TRUE(h.Log().Contains(tag + "载入广告"));
  EXPECT_EQ(OnScreen(tag + "载入广告"), 0);
  EXPECT_TRUE(ads->adRewardVideo->GetReady());
  h.Advance(0);  // the load wait sees the ready flag on the next frame
  EXPECT_EQ(net->shows, 1);
  EXPECT_TRUE(net->Showing());
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(ads->temp_ad_got);
  EXPECT_FALSE(ads->adRewardVideo->GetReady());
  EXPECT_TRUE(h.Log().Contains(tag + "显示广告"));
  EXPECT_EQ(OnScreen(tag + "显示广告"), 0);
  EXPECT_TRUE(h.Log().Contains(tag + "OnAdShow preEcpm:12.5,slotId:scripted_slot,network:scripted"));

  h.Advance(5);
  EXPECT_EQ(runs, 0);
  ASSERT_TRUE(net->FinishVideo(true));
  EXPECT_EQ(runs, 0);  // delivered from the frame loop, not inside the report
  h.Advance(0);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ads->isRewardCallback);
  EXPECT_FALSE(ads->callback);
  h.Advance(10);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Notices(kRetry), 0);  // a video was handed over within the 10 s
}

TEST_F(AdWorld, RewardVerifiedTwentyFiveSecondsLaterStillCompletesOnce) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  EXPECT_TRUE(ads->isInitAdSdk);  // initialised on the way, so the load can succeed
  EXPECT_EQ(net->inits.size(), 1u);
  h.Advance(1);
  net->FinishLoad();
  h.Advance(24);
  ASSERT_TRUE(net->FinishVideo(true));
  h.Advance(0.1f);
  EXPECT_EQ(runs, 1);
  h.Advance(5);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdWorld, TimeOutReleasesTheScreenAndALateVideoIsStillShownAndRewarded) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  h.Advance(9.9f);
  EXPECT_TRUE(Covered());
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(Notices(kRetry), 0);
  h.Advance(0.2f);
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(Notices(kRetry), 1);
  EXPECT_EQ(h.FindAll<Overlay_Log>().size(), 1u);  // the notice floats on screen

  h.Advance(1.9f);  // 12 s after the request
  net->FinishLoad();
  h.Advance(0);
  EXPECT_EQ(net->shows, 1);
  EXPECT_TRUE(net->Showing());
  net->FinishVideo(true);
  h.Advance(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Notices(kRetry), 1);
}

TEST_F(AdWorld, TwoRequestsBeforeARewardRunOnlyTheSecondCompletionOnce) {
  int first = 0, second = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++first; });
  h.Advance(0.5f);
  ads->RequestAdReward(GameData::Status(), [&] { ++second; });
  EXPECT_EQ(net->loads.size(), 2u);

  net->FinishLoad();
  h.Advance(0);
  EXPECT_EQ(net->shows, 1);  // the first waiting sequence takes the one ready video
  net->FinishVideo(true);
  h.Advance(0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // The second load arrives later: it is shown by the sequence still waiting,
  // and its reward finds no completion pending.
  net->FinishLoad();
  h.Advance(0);
  EXPECT_EQ(net->shows, 2);
  net->FinishVideo(true);
  h.Advance(0.5f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdWorld, OnlyTheRewardInformationsVerifyFlagGrantsTheReward) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  net->FinishLoad();
  h.Advance(0);
  ASSERT_TRUE(net->FinishVideo(/*infoVerify=*/false, /*argVerify=*/true));
  h.Advance(2);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(ads->isRewardCallback);
  EXPECT_TRUE(ads->callback);  // still pending until replaced
  EXPECT_TRUE(h.Log().Contains(tag + "OnRewardVerify rewardVerify:True,rewardName:金币,rewardAmount:3"));
}

// Endings that grant nothing, and what the player sees for each.
TEST_F(AdWorld, FailedSkippedAndRefusedVideosGrantNothing) {
  struct Case {
    const char* name;
    std::function<void(ScriptedAdProvider&)> beforeShow;
    std::function<void(ScriptedAdProvider&)> afterShow;
    std::string notice;   // shown to the player, "" for none
    bool retryNotice;     // the time-out's "try again"
    bool readyAfter;      // a refused show leaves the cached video's flag set
  };
  const std::string playError = AdPositionID::LogTagSpaced() + "play error code:5003,errMsg:decoder";
  std::vector<Case> cases = {
      {"load error", [](ScriptedAdProvider& n) { n.FailLoad(20001, "no fill"); }, nullptr, "", true, false},
      {"skipped", [](ScriptedAdProvider& n) { n.FinishLoad(); }, [](ScriptedAdProvider& n) { n.SkipVideo(); }, "", false, false},
      {"video error", [](ScriptedAdProvider& n) { n.FinishLoad(); },
       [](ScriptedAdProvider& n) { n.VideoError(5003, "decoder"); }, kPlayError, false, false},
      {"show refused",
       [](ScriptedAdProvider& n) {
         n.FinishLoad();
         n.refuseShow = true;
       },
       nullptr, kLoadFirst, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads->UseProvider(std::make_unique<ScriptedAdProvider>());
    auto* n = static_cast<ScriptedAdProvider*>(ads->adRewardVideo->rewardAd.get());
    h.Log().Clear();
    int runs = 0;
    ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
    c.beforeShow(*n);
    h.Advance(0.5f);
    if (c.afterShow) c.afterShow(*n);
    h.Advance(11);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ads->adRewardVideo->GetReady(), c.readyAfter);
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(LoadingShown());
    if (c.notice == kPlayError) {
      EXPECT_TRUE(h.Log().Contains(playError));  // the code stays in the log
    }
    if (!c.notice.empty()) {
      EXPECT_EQ(Notices(c.notice), 1);
    }
    EXPECT_EQ(Notices(kRetry), c.retryNotice ? 1 : 0);
    engine::Deferred::CancelAll(ads);  // the waits of this case never end by themselves
    ads->callback = nullptr;
  }
}

TEST_F(AdWorld, NoTouchCoverSwallowsTapsWhileTheVideoLoads) {
  engine::View* button = project->MissionParent()->CreateChild("Button");
  button->Rect().Place({0.5f, 0.5f}, {300, 120});
  engine::Image* image = button->AddComponent<engine::Image>();
  engine::Button* b = button->AddComponent<engine::Button>();
  b->targetGraphic = image;
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });

  ads->RequestAdReward(GameData::Status(), [] {});
  h.Advance(0.5f);
  EXPECT_FALSE(h.Tap(button));
  EXPECT_EQ(clicks, 0);
  net->FinishLoad();
  h.Advance(0);
  EXPECT_TRUE(h.Tap(button)) << h.LastError();
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdWorld, ACompletionThatRequestsAgainKeepsTheNewCompletion) {
  int outer = 0, inner = 0;
  ads->RequestAdReward(GameData::Status(), [&] {
    ++outer;
    ads->RequestAdReward(GameData::Status(), [&] { ++inner; });
  });
  net->FinishLoad();
  h.Advance(0);
  net->FinishVideo(true);
  h.Advance(0);
  ASSERT_EQ(outer, 1);
  EXPECT_TRUE(ads->callback);  // the inner request's completion waits for its own reward
  net->FinishLoad();
  h.Advance(0);
  net->FinishVideo(true);
  h.Advance(0);
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 1);
}
