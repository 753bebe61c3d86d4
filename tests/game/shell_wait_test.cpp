// The game's wait vocabulary on the manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/AnimEvents.h"
#include "examyear/shell/ErrandUtil.h"
#include "examyear/shell/InfoObject.h"
#include "examyear/shell/WaitObject.h"

using namespace engine;

namespace {

// Has no behaviour; it gives StartOn a component whose view a test can hide.
struct Owner : Component {};

class WaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and the queue of deferred calls are static, so what an earlier test left there
    // would otherwise carry over into this one.
    Time::Reset();
    Deferred::Clear();
    view = scene.Root()->CreateChild("Panel");
    owner = view->AddComponent<Owner>();
  }
  // Calls still pending hold references to locals of the finished test and point at an owner that
  // dies with the scene, so they are dropped before either could be used again.
  void TearDown() override { Deferred::Clear(); }
  // Time moves first, then due calls run, then destroyed views are freed. A call due at 0.4 s
  // therefore runs within the fourth 0.1 s frame, not the fifth.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      Time::Advance(dt);
      Deferred::Update();
      Scene::FlushDestroyed();
    }
  }
  Scene scene;
  View* view = nullptr;
  Owner* owner = nullptr;
};

}  // namespace

TEST_F(WaitTest, AccessorsOfTimeAndConditionWaits) {
  WaitObject time(0.4f);
  EXPECT_TRUE(time.IsTime());
  EXPECT_FLOAT_EQ(time.Sec(), 0.4f);
  EXPECT_FALSE(time.Fun());

  WaitObject cond([] { return true; });
  EXPECT_FALSE(cond.IsTime());
  EXPECT_EQ(cond.Sec(), 0);  // so a window opened with it opens on the next frame
  ASSERT_TRUE(cond.Fun());
  EXPECT_TRUE(cond.Fun()());

  // The strings go in by position, so distinct letters show that the seventh argument lands in
  // button and the last in extra.
  InfoObject info(true, "p", "i", "n", "c", "d", "b", nullptr, "e");
  EXPECT_EQ(info.extra, "e");
  EXPECT_EQ(info.button, "b");
}

TEST_F(WaitTest, ForRunsOnceOnTheFirstFrameAtOrAfterTheWait) {
  std::vector<double> runs;
  WaitObject wait(0.4f);
  WaitObject::For(wait, [&] { runs.push_back(Time::Now()); }).StartOn(owner);
  // The same object serves a second call started later.
  Frames(1);
  // Started at 0.1 s, so due at 0.5 s: the delay counts from the start of each call, not from the
  // making of the shared wait object.
  WaitObject::For(wait, [&] { runs.push_back(Time::Now()); }).StartOn(owner);
  Frames(2);  // 0.3 s
  EXPECT_TRUE(runs.empty());
  Frames(1);  // 0.4 s
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0], 0.4, 1e-5);
  Frames(1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[1], 0.5, 1e-5);
  Frames(10);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(WaitTest, ZeroAndConditionWaitsNeverRunAtOnce) {
  int runs = 0;
  ErrandUtil::Wait(0.0f, [&] { ++runs; }).StartOn(owner);
  WaitObject::ForTime(-1, [&] { ++runs; }).StartOn(owner);  // a negative wait is a 0 s wait
  WaitObject::For(WaitObject(0), [&] { ++runs; }).StartOn(owner);
  WaitObject::For(WaitObject([] { return true; }), [&] { ++runs; }).StartOn(owner);
  // No frame has passed yet, so even the condition that already holds has not run its action.
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 4);
}

TEST_F(WaitTest, ConditionWaitChecksOncePerFrameAndCanStayPending) {
  int checks = 0, runs = 0;
  // Counts its own checks and holds only on the third, so the count also shows whether checking
  // stops once the action has run.
  ErrandUtil::Wait([&] { return ++checks == 3; }, [&] { ++runs; }).StartOn(owner);
  ErrandUtil::Wait(std::function<bool()>{}, [&] { ++runs; }).StartOn(owner);  // never holds
  Frames(2);
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
  Frames(20);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(runs, 1);
  // The call left over is the one with the empty function; the counted one left the queue when it
  // ran.
  EXPECT_EQ(Deferred::PendingCount(owner), 1u);  // kept for as long as the owner lives
}

TEST_F(WaitTest, HidingTheOwnerHalfwayDropsTheAction) {
  int runs = 0;
  WaitObject::ForTime(1, [&] { ++runs; }).StartOn(owner);
  Frames(5);
  // Hidden for one frame only. With 0.5 s before and 1 s after, a call that was merely paused
  // would still have come due, so 0 runs means it was dropped.
  view->SetActive(false);
  Frames(1);
  view->SetActive(true);
  Frames(10);
  EXPECT_EQ(runs, 0);

  // Stopping the owner's calls drops them too.
  WaitObject::ForTime(0.2f, [&] { ++runs; }).StartOn(owner);
  Deferred::CancelAll(owner);
  Frames(5);
  EXPECT_EQ(runs, 0);
}

TEST_F(WaitTest, AnimEventsWaitResetsTheEndFlag) {
  View* anim = scene.Root()->CreateChild("Anim");
  auto* events = anim->AddComponent<AnimEvents>();
  events->EndAnim();  // an earlier run of the animation
  EXPECT_TRUE(events->GetAnimationOver());
  EXPECT_FALSE(anim->ActiveSelf());  // EndAnim hides its element
  anim->SetActive(true);

  int runs = 0;
  // Making the wait clears the flag. Otherwise the earlier end would satisfy the condition on the
  // first frame.
  WaitObject wait(events);
  EXPECT_FALSE(events->isEndAnim);
  WaitObject::For(wait, [&] { ++runs; }).StartOn(owner);
  Frames(5);
  EXPECT_EQ(runs, 0);  // waits for the next end event
  // Hides the animation's element but not the owner, which sits on another view, so the pending
  // call survives and runs at the next frame's check.
  events->EndAnim();
  Frames(1);
  EXPECT_EQ(runs, 1);

  // The element destroyed while waited for: the wait stays pending, no crash.
  anim->SetActive(true);
  WaitObject again(events);
  WaitObject::For(again, [&] { ++runs; }).StartOn(owner);
  View::Destroy(anim);
  Frames(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(WaitTest, TransitionWaitShowsTheCoverAndEndsWhenItIsOver) {
  View* pv = scene.Root()->CreateChild("Project");
  auto* project = pv->AddComponent<Project>();
  View* cover = pv->CreateChild("Transition");
  cover->SetActive(false);
  project->m_transition = cover;
  project->SetTransitionOver(true);  // left over from an earlier transition

  int runs = 0;
  // Making the wait both shows the cover and clears the old "over" mark, before any call is
  // started on it.
  WaitObject wait(project);
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_FALSE(project->GetTransitionOver());
  WaitObject::For(wait, [&] { ++runs; }).StartOn(owner);
  Frames(3);
  EXPECT_EQ(runs, 0);

  // The cover's animation reports its end through AnimEvents.StopAnim.
  auto* events = cover->AddComponent<AnimEvents>();
  events->StopAnim();
  EXPECT_FALSE(cover->ActiveSelf());
  EXPECT_TRUE(project->GetTransitionOver());
  Frames(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(WaitTest, MissingOwnerOrTargetIsAClearError) {
  Log::Capture cap;
  Log::SetQuiet(true);
  int runs = 0;
  // Without an owner nothing is queued, and the returned id is 0.
  EXPECT_EQ(WaitObject::ForTime(0, [&] { ++runs; }).StartOn(nullptr), 0u);
  // The cast picks the AnimEvents constructor, which a bare nullptr would not. The wait still gets
  // a callable condition, one that answers false.
  WaitObject none(static_cast<AnimEvents*>(nullptr));
  Log::SetQuiet(false);
  EXPECT_FALSE(none.Fun()());
  Frames(2);
  EXPECT_EQ(runs, 0);
  // One error comes from the missing owner and one from the missing target; quiet mode does not
  // keep them from the capture.
  EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
}
