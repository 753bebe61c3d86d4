// The built-in stand-in network: loading, the full-screen video, its
// countdown and close button, and the reward through the listener.
#include <gtest/gtest.h>

#include "ads_world.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/services/StandInAdProvider.h"
#include "examyear/services/StandInAdVideo.h"

using namespace ads_test;

class StandInWorld : public AdWorld {
 protected:
  void SetUp() override {
    AdWorld::SetUp();
    auto p = std::make_unique<StandInAdProvider>(ads);
    // The raw pointer has to be taken before the move, which leaves p empty; the director owns the
    // provider from then on.
    standIn = p.get();
    ads->UseProvider(std::move(p));
    // This pointed to the scripted provider that has just been replaced, so no test here may go
    // through it.
    net = nullptr;
  }
  StandInAdVideo* Video() { return h.Find<StandInAdVideo>(); }
  StandInAdProvider* standIn = nullptr;
};

TEST_F(StandInWorld, LoadsAfterAShortMomentAndShowsTheVideoOnTopOfEverything) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  // Stops 0.1 s before the load is due; the 0.2 s step below then ends 0.1 s after it.
  h.Advance(standIn->loadSeconds - 0.1f);
  EXPECT_FALSE(standIn->IsReady());
  EXPECT_EQ(Video(), nullptr);
  EXPECT_TRUE(LoadingShown());
  h.Advance(0.2f);
  StandInAdVideo* video = Video();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->GetView(), h.Root()->Child(h.Root()->ChildCount() - 1));  // drawn and hit last
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(h.Log().Contains(tag + "显示广告"));
  EXPECT_EQ(OnScreen(tag + "显示广告"), 0);

  // The video swallows taps meant for the screen below.
  engine::View* below = project->MissionParent()->CreateChild("Below");
  below->Rect().Place({0.5f, 0.5f}, {200, 200});
  below->AddComponent<engine::Image>();
  EXPECT_FALSE(h.Tap(below));

  h.Advance(3);
  EXPECT_FALSE(h.Screenshot("ads_standin_video").empty());
  EXPECT_EQ(video->ref_countdown->Text(), "12秒后可获得奖励");
  EXPECT_EQ(runs, 0);
}

TEST_F(StandInWorld, WatchedToTheEndTheRewardArrivesThroughTheListenerAndCloseLeaves) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  h.Advance(1);
  StandInAdVideo* video = Video();
  ASSERT_NE(video, nullptr);
  // Counted from the end of the 1 s step, this stops 0.5 s short of the video's length, and the
  // 0.6 s step then goes 0.1 s past it.
  h.Advance(standIn->videoSeconds - 0.5f);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(video->Ended());
  h.Advance(0.6f);
  EXPECT_TRUE(video->Ended());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(h.Log().Contains(tag + "OnVideoComplete"));
  EXPECT_EQ(video->ref_countdown->Text(), "奖励已获得");
  EXPECT_FALSE(h.Screenshot("ads_standin_video_end").empty());

  ASSERT_TRUE(h.Tap(video->CloseButton())) << h.LastError();
  // A frame of no length lets the close take effect without moving the clock.
  h.Advance(0);
  EXPECT_EQ(Video(), nullptr);
  EXPECT_TRUE(h.Log().Contains(tag + "OnAdClose"));
  EXPECT_FALSE(h.Log().Contains(tag + "OnSkippedVideo"));
  // Closing after the end must not grant the reward a second time.
  EXPECT_EQ(runs, 1);
}

TEST_F(StandInWorld, ClosedBeforeTheEndGrantsNothing) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  h.Advance(5);
  StandInAdVideo* video = Video();
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(h.Tap(video->CloseButton())) << h.LastError();
  // The long wait gives a late reward or a retry notice time to appear; neither may.
  h.Advance(20);
  EXPECT_EQ(Video(), nullptr);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(h.Log().Contains(tag + "OnSkippedVideo"));
  EXPECT_FALSE(ads->adRewardVideo->GetReady());
  EXPECT_EQ(Notices(kRetry), 0);
}

TEST_F(StandInWorld, ALoadBeforeInitialisationFailsOnTheNextFrame) {
  // Called directly, without the request that the other tests use. The failure must not be
  // reported from inside this call, only on the next frame.
  ads->LoadAdReward();
  EXPECT_FALSE(h.Log().Contains(tag + "OnError"));
  h.Advance(0);
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, tag + "OnError code:40001"));
  h.Advance(2);
  EXPECT_FALSE(ads->adRewardVideo->GetReady());
}

TEST_F(StandInWorld, TheVideoGoesQuietlyWhenTheServiceIsDestroyed) {
  int runs = 0;
  ads->RequestAdReward(GameData::Status(), [&] { ++runs; });
  h.Advance(1);
  ASSERT_NE(Video(), nullptr);
  engine::Component::Destroy(ads);
  h.Advance(0.1f);
  EXPECT_EQ(Video(), nullptr);
  // Time enough for a reward still under way to arrive, which would raise runs.
  h.Advance(20);
  EXPECT_EQ(runs, 0);
}
