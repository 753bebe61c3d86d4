// Game clock (pause, time scale) and deferred calls on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Owner : Component {};

class DeferredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Deferred::Clear();
    view = scene.Root()->CreateChild("Owner");
    owner = view->AddComponent<Owner>();
  }
  void TearDown() override { Deferred::Clear(); }
  // One frame in the app's order: clock, deferred calls, end-of-frame flush.
  void Frame(float dt) {
    clock.Advance(dt);
    Time::Advance(clock.Tick());
    Deferred::Update();
    Scene::FlushDestroyed();
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  Scene scene;
  ManualClock clock;
  View* view = nullptr;
  Owner* owner = nullptr;
};

}  // namespace

TEST(TimeTest, AdvanceAccumulatesAndRejectsBadSteps) {
  Time::Reset();
  Time::Advance(0.25f);
  Time::Advance(0.5f);
  EXPECT_DOUBLE_EQ(Time::Now(), 0.75);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
  EXPECT_EQ(Time::FrameCount(), 2u);
  for (float bad : {-1.0f, NAN, INFINITY}) {
    Time::Advance(bad);
    EXPECT_DOUBLE_EQ(Time::Now(), 0.75);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
  }
  EXPECT_EQ(Time::FrameCount(), 5u);
  Time::Reset();
}

TEST(TimeTest, PauseAndScaleShapeTheGameStepNotTheRealOne) {
  struct Case {
    bool paused;
    float scale;
    float gameStep;  // for a real step of 0.1 s
  } cases[] = {{false, 1, 0.1f}, {false, 2, 0.2f}, {false, 0.5f, 0.05f},
               {false, 0, 0}, {true, 1, 0}, {true, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "paused " << c.paused << ", scale " << c.scale);
    Time::Reset();
    Time::SetPaused(c.paused);
    ASSERT_TRUE(Time::SetTimeScale(c.scale));
    Time::Advance(0.1f);
    Time::Advance(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), c.gameStep);
    EXPECT_NEAR(Time::Now(), 2.0 * c.gameStep, 1e-6);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::UnscaledNow(), 0.2, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 2u);  // frames go on while paused
  }
  // A paused clock keeps its scale for when it resumes.
  Time::Reset();
  Time::SetTimeScale(3);
  Time::Pause();
  Time::Advance(0.1f);
  Time::Resume();
  Time::Advance(0.1f);
  EXPECT_NEAR(Time::Now(), 0.3, 1e-6);

  // A bad scale is refused with an error and the old one kept.
  Log::Capture cap;
  Log::SetQuiet(true);
  for (float bad : {-1.0f, NAN, INFINITY}) EXPECT_FALSE(Time::SetTimeScale(bad));
  Log::SetQuiet(false);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 3);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "time scale must be"));

  Time::Reset();  // back to running at scale 1
  EXPECT_FALSE(Time::Paused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

// The app's frame loop on the manual clock: what pausing and scaling do to
// deferred calls and tweens.
TEST(GameClock, PauseFreezesWaitsAndTweensAndScaleTwoRunsThemTwiceAsFast) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot());
  Component* owner = h.Root()->CreateChild("Owner")->AddComponent<Owner>();
  float value = 0;
  Tweens::To<float>([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  bool waited = false;
  Deferred::After(owner, 1.0f, [&] { waited = true; });
  h.Advance(0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-4);

  // Paused: nothing on the game clock moves, however long the pause.
  Time::Pause();
  int asked = 0;
  bool zeroWait = false;
  Deferred::After(owner, 0, [&] { zeroWait = true; });
  Deferred::When(owner, [&] { return ++asked > 0; }, [] {});
  h.Advance(10.0f);
  EXPECT_NEAR(Time::Now(), 0.5, 1e-4);
  EXPECT_NEAR(Time::UnscaledNow(), 10.5, 1e-3);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  EXPECT_FALSE(waited);
  EXPECT_FALSE(zeroWait);
  EXPECT_EQ(asked, 0);

  // Resumed at scale 2: the wait carries on from where it stood, the 0 s
  // wait runs on the first frame, and 0.1 real seconds move 0.2 game seconds.
  Time::Resume();
  Time::SetTimeScale(2);
  h.Advance(0.1f);
  EXPECT_TRUE(zeroWait);
  EXPECT_EQ(asked, 1);
  EXPECT_NEAR(value, 0.7f, 1e-3);
  EXPECT_FALSE(waited);  // 0.7 of its 1 s
  h.Advance(0.15f);
  EXPECT_TRUE(waited);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_NEAR(Time::Now(), 1.0, 1e-4);
  Time::Reset();
}

TEST(GameClock, ScaleZeroStopsTimeButFramesGoOn) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot());
  Component* owner = h.Root()->CreateChild("Owner")->AddComponent<Owner>();
  float value = 0;
  Tweens::To<float>([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  Time::SetTimeScale(0);
  bool zeroWait = false, timed = false;
  int asked = 0;
  Deferred::After(owner, 0, [&] { zeroWait = true; });
  Deferred::After(owner, 0.1f, [&] { timed = true; });
  Deferred::When(owner, [&] { return ++asked > 2; }, [] {});
  h.Advance(1.0f);
  EXPECT_TRUE(zeroWait);  // frames still run deferred calls
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(timed);  // but no game time passes
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(Time::Now(), 0.0);
  Time::Reset();
}

TEST(TimeTest, ClocksReportStepsAndClampLongGaps) {
  ManualClock manual;
  EXPECT_EQ(manual.Tick(), 0.0f);
  manual.Advance(0.1f);
  manual.Advance(0.2f);
  EXPECT_FLOAT_EQ(manual.Tick(), 0.3f);
  EXPECT_EQ(manual.Tick(), 0.0f);

  RealClock real(0.25f);
  EXPECT_EQ(real.Tick(), 0.0f);  // first tick has no previous frame
  float dt = real.Tick();
  EXPECT_GE(dt, 0.0f);
  EXPECT_LE(dt, 0.25f);
}

TEST_F(DeferredTest, ZeroWaitRunsOnTheNextFrameNeverSynchronously) {
  int runs = 0;
  Deferred::After(owner, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  Frame(0);  // even a frame of zero length is the next frame
  EXPECT_EQ(runs, 1);
  Frames(3, 0.1f);
  EXPECT_EQ(runs, 1);
}

TEST_F(DeferredTest, TimeWaitRunsOnceOnTheFirstFrameAtOrAfterItsLength) {
  struct Case {
    float step;
    int framesBefore;  // frames that must not run it
  } cases[] = {{0.1f, 3}, {1.0f / 60, 23}, {0.15f, 2}, {0.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Time::Reset();
    int runs = 0;
    double ranAt = -1;
    Deferred::After(owner, 0.4f, [&] {
      ++runs;
      ranAt = Time::Now();
    });
    Frames(c.framesBefore, c.step);
    EXPECT_EQ(runs, 0);
    Frame(c.step);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(ranAt, 0.4 - 1e-5);
    Frames(10, c.step);
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(DeferredTest, HidingOrDestroyingTheOwnerDropsPendingCalls) {
  int runs = 0;
  Deferred::After(owner, 1.0f, [&] { ++runs; });
  Frames(5, 0.1f);
  view->SetActive(false);
  Frames(10, 0.1f);
  view->SetActive(true);  // showing again does not bring it back
  Frames(10, 0.1f);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Deferred::PendingCount(owner), 0u);

  // A hidden ancestor hides the owner too.
  Deferred::After(owner, 0.2f, [&] { ++runs; });
  scene.Root()->SetActive(false);
  Frames(5, 0.1f);
  scene.Root()->SetActive(true);
  EXPECT_EQ(runs, 0);

  // Destroyed, and queued for destruction.
  Deferred::After(owner, 0.2f, [&] { ++runs; });
  Deferred::When(owner, [] { return true; }, [&] { ++runs; });
  View::Destroy(view);
  Frames(5, 0.1f);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Deferred::PendingCount(), 0u);
}

TEST_F(DeferredTest, DisabledOwnerOnActiveViewKeepsItsCalls) {
  int runs = 0;
  Deferred::After(owner, 0.1f, [&] { ++runs; });
  owner->SetEnabled(false);
  Frames(2, 0.1f);
  EXPECT_EQ(runs, 1);
}

TEST_F(DeferredTest, ConditionIsEvaluatedOncePerFrameFromTheNextFrame) {
  int evaluations = 0, runs = 0;
  bool ready = false;
  Deferred::When(owner, [&] {
    ++evaluations;
    return ready;
  }, [&] { ++runs; });
  EXPECT_EQ(evaluations, 0);
  Frames(3, 0.1f);
  EXPECT_EQ(evaluations, 3);
  ready = true;
  Frame(0.1f);
  EXPECT_EQ(evaluations, 4);
  EXPECT_EQ(runs, 1);
  Frames(3, 0.1f);
  EXPECT_EQ(evaluations, 4);
  EXPECT_EQ(runs, 1);
}

TEST_F(DeferredTest, CancelDropsWithoutRunning) {
  int runs = 0;
  auto a = Deferred::After(owner, 0.1f, [&] { runs += 1; });
  Deferred::After(owner, 0.1f, [&] { runs += 10; });
  View* other = scene.Root()->CreateChild("Other");
  auto* otherOwner = other->AddComponent<Owner>();
  Deferred::After(otherOwner, 0.1f, [&] { runs += 100; });
  EXPECT_TRUE(Deferred::IsPending(a));
  Deferred::Cancel(a);
  EXPECT_FALSE(Deferred::IsPending(a));
  Deferred::CancelAll(owner);
  Frames(2, 0.1f);
  EXPECT_EQ(runs, 100);
}

TEST_F(DeferredTest, ActionsMayStartWaitsCancelAndDestroyTheirOwner) {
  std::vector<std::string> order;
  // A chain: each step starts the next 0 s wait, which runs a frame later.
  Deferred::After(owner, 0, [&] {
    order.push_back("a");
    Deferred::After(owner, 0, [&] { order.push_back("b"); });
  });
  Frame(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  Frame(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

  // An action that cancels all calls of its owner, including later ones of this frame.
  order.clear();
  Deferred::After(owner, 0.1f, [&] {
    order.push_back("cancel");
    Deferred::CancelAll(owner);
  });
  Deferred::After(owner, 0.1f, [&] { order.push_back("dropped"); });
  Frame(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"cancel"}));

  // An action that destroys its owner: the owner's other calls of the same
  // frame are dropped, other owners' calls still run.
  order.clear();
  View* other = scene.Root()->CreateChild("Other");
  auto* otherOwner = other->AddComponent<Owner>();
  Deferred::After(owner, 0.1f, [&] {
    order.push_back("destroy");
    View::Destroy(view);
  });
  Deferred::After(owner, 0.1f, [&] { order.push_back("dropped"); });
  Deferred::After(otherOwner, 0.1f, [&] { order.push_back("other"); });
  Frame(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"destroy", "other"}));
  EXPECT_EQ(Deferred::PendingCount(), 0u);

  // Destroyed at once (not queued) from inside an action.
  order.clear();
  auto* keep = otherOwner;
  Deferred::After(keep, 0, [&] {
    Scene::DestroyImmediate(other);
    order.push_back("gone");
  });
  Deferred::After(keep, 0, [&] { order.push_back("dropped"); });
  Frame(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"gone"}));
}

TEST_F(DeferredTest, NullOwnerIsRejectedWithAnError) {
  Log::Capture cap;
  Log::SetQuiet(true);
  int runs = 0;
  EXPECT_EQ(Deferred::After(nullptr, 0, [&] { ++runs; }), 0u);
  Log::SetQuiet(false);
  Frame(0.1f);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "needs an owner"));
}
