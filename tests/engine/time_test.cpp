// Game clock and deferred calls on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"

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
