/*
 * Drives the timer classes by hand: a test moves the game clock with At, polls Move or MoveAll,
 * and compares the firings that its callbacks counted or logged. A deadline that passes between
 * two polls shows up at the next poll, so the chosen steps decide what a test can see. At takes
 * absolute times, so each clock test reads as a timeline that starts at 0 and runs forward. The
 * rank tests at the end need no clock and check integer arithmetic across layers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "examyear/util/Belfry.h"
#include "examyear/util/BrownianTimer.h"
#include "examyear/util/LitUnitRank.h"
#include "examyear/util/Timer.h"
#include "examyear/util/TimerSystem.h"

namespace {

// Moves the game clock forward to the game time t.
void At(double t) { engine::Time::Advance(static_cast<float>(t - engine::Time::Now())); }
double Now() { return engine::Time::Now(); }

// The four aliases below name this one class, so the suites are reported separately but share the
// same clock handling.
class ManualClock : public ::testing::Test {
 protected:
  // Absolute times such as At(1.0f) hold only if the clock starts at 0, not where the previous
  // test left it.
  void SetUp() override { engine::Time::Reset(); }
  void TearDown() override { engine::Time::Reset(); }
};

using UtilTimer = ManualClock;
using UtilTimerSystem = ManualClock;
using UtilBrownianTimer = ManualClock;
using UtilBelfry = ManualClock;

}  // namespace

TEST_F(UtilTimer, OneShotFiresOnceAfterItsWaitThenFinishes) {
  int fired = 0;
  Timer t([&] { ++fired; }, 2.0f);
  At(1.0f);
  EXPECT_TRUE(t.Move());
  At(2.0f);  // strictly after the deadline only
  EXPECT_TRUE(t.Move());
  EXPECT_EQ(fired, 0);
  At(2.1f);
  EXPECT_TRUE(t.Move());
  EXPECT_EQ(fired, 1);
  // The firing poll itself still returned true; the end is reported by the poll after it.
  At(5.0f);
  EXPECT_FALSE(t.Move());
  EXPECT_EQ(fired, 1);

  t.Restart();  // back to one firing, Interval from now
  At(7.5f);
  EXPECT_TRUE(t.Move());
  EXPECT_EQ(fired, 2);
}

TEST_F(UtilTimer, RepeatsCountFromTheFiringStepAndPauseKeepsTheDeadline) {
  std::vector<float> at;
  Timer t([&] { at.push_back(static_cast<float>(Now())); }, 1.0f, 3);
  // With each wait counted from the firing step the deadlines are 1, 2.5 and 3.6, so 1.5, 2.6 and
  // 3.7 fire while 2.0 and 3.0 do not.
  for (float step : {1.5f, 2.0f, 2.6f, 3.0f, 3.7f}) {
    At(step);
    EXPECT_TRUE(t.Move());
  }
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 1.5f, 1e-4);
  EXPECT_NEAR(at[1], 2.6f, 1e-4);
  EXPECT_NEAR(at[2], 3.7f, 1e-4);
  At(9.0f);
  EXPECT_FALSE(t.Move());

  t.Reset(-1);  // for ever, deadline 10
  t.Pause();
  At(20.0f);
  EXPECT_TRUE(t.Move());
  EXPECT_EQ(at.size(), 3u);
  t.Play();
  t.SetInterval(0.5f);
  // Steps of 0.6 against an interval of 0.5 leave room for float rounding, so each poll is past
  // its deadline. The time missed since deadline 10 is not made up: 3 + 50 firings give 53.
  for (int i = 0; i < 50; ++i) {
    At(Now() + 0.6f);
    EXPECT_TRUE(t.Move());
  }
  EXPECT_EQ(at.size(), 53u);  // the overdue firing, then one per step

  // Absolute start time, then the interval.
  int fired = 0;
  // The clock stands near 50 here. The start at 80 is seen at 81, the next deadline is 91 and is
  // seen at 91.5, and 100 finds both firings used up.
  Timer abs([&] { ++fired; }, 80.0, 2, 10.0f);
  for (float step : {79.0f, 81.0f, 85.0f, 91.5f, 100.0f}) {
    At(step);
    abs.Move();
  }
  EXPECT_EQ(fired, 2);
}

TEST_F(UtilTimer, CallbackMayReplaceOrStopItsOwnTimer) {
  int first = 0, second = 0;
  Timer t(nullptr, 1.0f, -1);
  // Assigned after construction because the lambda has to refer to t itself. Move must keep the
  // running callable alive while its own slot is overwritten.
  t.Callback = [&] {
    ++first;
    t.Callback = [&] { ++second; };  // destroys the running function object's original
  };
  At(1.5f);
  t.Move();
  At(3.0f);
  t.Move();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  Timer self(nullptr, 1.0f, -1);
  self.Callback = [&] { self.Stop(); };
  // Created at 3.0, so due at 4.0. Stop ends even an endless timer, but the poll that ran the
  // callback still returns true.
  At(4.5f);
  EXPECT_TRUE(self.Move());
  EXPECT_FALSE(self.Move());
}

TEST_F(UtilTimerSystem, StepsRemovesAndReplaces) {
  TimerSystem timers;
  std::vector<std::string> log;
  timers.SetTimerout([&] { log.push_back("once"); }, 1.0f);
  timers.SetInterval([&] { log.push_back("tick"); }, 1.0f, -1);
  timers.SetTimerout([&] { log.push_back("old"); }, 1.0f, "job");
  timers.SetTimerout([&] { log.push_back("new"); }, 1.0f, "job");
  timers.SetTimerout(nullptr, 1.0f);
  timers.AddTimer(nullptr, "none");
  auto stopped = std::make_shared<Timer>([&] { log.push_back("stopped"); }, 1.0f);
  timers.AddTimer(stopped, "stop");
  // "once", "tick", "job" and "stop": the second "job" replaced the first, and the null callback
  // and null timer were not added.
  EXPECT_EQ(timers.Count(), 4u);
  EXPECT_EQ(timers["none"], nullptr);
  EXPECT_EQ(timers[7], nullptr);

  // A timer stopped from outside is dropped by the next MoveAll without firing, whereas one that
  // fires stays listed until the step after.
  stopped->Stop();
  At(1.5f);
  timers.MoveAll();
  EXPECT_EQ(log, (std::vector<std::string>{"once", "tick", "new"}));
  EXPECT_EQ(timers["stop"], nullptr);
  At(2.0f);
  timers.MoveAll();  // the finished ones go
  EXPECT_EQ(timers.Count(), 1u);
  EXPECT_EQ(timers[0]->Repeating, -1);
  timers.Clear();
  EXPECT_EQ(timers.Count(), 0u);
}

TEST_F(UtilTimerSystem, CallbacksMayChangeTheSetDuringTheStep) {
  TimerSystem timers;
  int late = 0, cleared = 0, replaced = 0;
  // The first timer clears everything and adds a new one; the second, removed
  // by the clear, must not fire in the same step.
  timers.SetTimerout(
      [&] {
        timers.Clear();
        timers.SetTimerout([&] { ++late; }, 1.0f);
      },
      1.0f);
  timers.SetTimerout([&] { ++cleared; }, 1.0f);
  At(1.5f);
  // The step has to cope with its list being emptied and refilled while it runs. The new timer
  // counts from 1.5, so it is due at 2.5 and fires at 3.0.
  timers.MoveAll();
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(timers.Count(), 1u);
  At(3.0f);
  timers.MoveAll();
  EXPECT_EQ(late, 1);

  // A finished timer whose id was taken over by a new timer: the new one stays.
  timers.Clear();
  timers.SetTimerout([&] { timers.SetTimerout([&] { ++replaced; }, 1.0f, "id"); }, 0.5f, "id");
  At(4.0f);
  timers.MoveAll();  // fires, adds the replacement
  // The replacement is due at 5.0, so this step only cleans up. Removing the finished timer by its
  // id alone would take the replacement with it.
  At(4.1f);
  timers.MoveAll();
  ASSERT_NE(timers["id"], nullptr);
  At(5.5f);
  timers.MoveAll();
  EXPECT_EQ(replaced, 1);
}

TEST_F(UtilBrownianTimer, EachMomentFiresOnceWithinTheSpan) {
  engine::Random::Seed(11);
  for (int round = 0; round < 20; ++round) {
    At(100.0f * round);
    int fired = 0;
    BrownianTimer b([&] { ++fired; }, 5, 10.0f);
    ASSERT_EQ(b.distributions.size(), 5u);
    ASSERT_TRUE(std::is_sorted(b.distributions.begin(), b.distributions.end()));
    for (float d : b.distributions) ASSERT_TRUE(d >= 0.0f && d <= 10.0f);
    float last = 0;
    for (float t = 0.7f; t <= 10.0f; t += 0.7f) {
      // Steps are relative to the timer's own startup, as each round begins at a different clock
      // time.
      At(b.startup + t);
      ASSERT_TRUE(b.Move());
      last = t;
    }
    int due = 0;
    for (float d : b.distributions) due += last > d ? 1 : 0;
    EXPECT_EQ(fired, due);
    // Polling stopped at about 9.8, so a moment between there and 10 is never fired: the poll past
    // the end only returns false.
    At(b.startup + 10.01f);
    EXPECT_FALSE(b.Move());
    EXPECT_EQ(fired, due);
  }
}

TEST_F(UtilBrownianTimer, PauseShiftsTheRestOfTheSchedule) {
  engine::Random::Seed(3);
  int fired = 0;
  BrownianTimer b([&] { ++fired; }, 50, 10.0f);
  b.Pause();
  At(4.0f);
  b.Move();
  EXPECT_EQ(fired, 0);
  At(11.0f);
  EXPECT_TRUE(b.Move());  // past the unshifted end, but paused: not over
  EXPECT_EQ(fired, 0);
  b.Play();  // eleven seconds of pause
  // 20.5 less the 11 paused seconds is 9.5 into the span. This one poll must fire every moment
  // below 9.5, not just one.
  At(20.5f);
  EXPECT_TRUE(b.Move());  // the span now ends at 21
  int due = 0;
  for (float d : b.distributions) due += 9.5f > d ? 1 : 0;
  EXPECT_EQ(fired, due);
  At(21.5f);
  EXPECT_FALSE(b.Move());
}

TEST_F(UtilBelfry, ChimesAtOnceThenEveryUnit) {
  Belfry belfry(1.0f, 4, 0);
  std::vector<std::pair<int, int>> chimes;
  belfry.ChimeCallback = [&](int unit, int period) { chimes.emplace_back(unit, period); };
  for (int i = 0; i <= 16; ++i) {
    // Quarter seconds are exact in binary, so the fifth chime falls on 4.0 itself: reaching the
    // boundary is enough here, unlike with Timer.
    At(0.25 * i);
    belfry.Move();
  }
  EXPECT_EQ(chimes, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}}));
  EXPECT_EQ(belfry.CurrentUnitCount(), 5);
  EXPECT_EQ(belfry.LocalCurrentUnitCount(), 1);
  EXPECT_EQ(belfry.LocalCurrentUnitCountZero(), 1);
  EXPECT_EQ(belfry.CurrentPeriodCount(), 1);
  // No Move has run since the chime at 4.0, so 2.25 units have passed and only the fraction is
  // reported.
  At(6.25f);
  EXPECT_FLOAT_EQ(belfry.LocalCurrentTimePercent(), 0.25f);

  // Units counted before the start, and the lower limits.
  Belfry before(0.0f, 0, 7);
  std::vector<std::pair<int, int>> got;
  before.ChimeCallback = [&](int unit, int period) { got.emplace_back(unit, period); };
  before.Move();
  At(Now() + 0.05f);
  before.Move();  // within the 0.1 s minimum unit
  At(Now() + 0.1f);
  before.Move();
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{8, 8}, {9, 9}}));
  Belfry three(1.0f, 3, 2);
  At(100.0f);
  three.Move();  // n = 3
  // 3 % 3 is 0, which the one-based count shows as 3 and the zero-based one as 0.
  EXPECT_EQ(three.LocalCurrentUnitCount(), 3);
  EXPECT_EQ(three.LocalCurrentUnitCountZero(), 0);
}

TEST(UtilLitUnitRank, LayersCountTotals) {
  // Two factors make three layers, worth 24 * 60 = 1440, 60 and 1.
  LitUnitRank rank({24, 60});
  rank.SetUnits({"day", "hour", "minute"});
  rank.AddCountInName("day", 1);
  EXPECT_EQ(rank.Count(), 1440);
  EXPECT_EQ(rank.GetCountInName("hour"), 24);
  EXPECT_EQ(rank.GetCountInName("day"), 1);
  EXPECT_EQ(rank.GetCount(2), 1440);
  rank.AddCount(1, 3);
  rank.AddOne();
  rank += 29;
  EXPECT_EQ(rank.Count(), 1440 + 180 + 30);
  // 1650 / 60 is 27.5, and the part hour is dropped.
  EXPECT_EQ(rank.GetCountInName("hour"), 27);

  // Names and indices outside the layers.
  rank.AddCountInName("week", 5);
  rank.AddCount(3, 5);
  rank.AddCount(-1, 5);
  EXPECT_EQ(rank.Count(), 1650);
  EXPECT_EQ(rank.GetCountInName("week"), 0);
  EXPECT_EQ(rank.GetCount(-1), 0);
  EXPECT_EQ(rank.GetCount(3), 0);

  try {
    rank.SetUnits({"day", "hour"});
    ADD_FAILURE() << "no error for two names on three layers";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "UnitRank wrong count of units to layers");
  }
  // SetUnits has to check the number of names before it replaces any.
  EXPECT_EQ(rank.GetCountInName("minute"), 1650);  // old names kept
}

TEST(UtilLitUnitRank, ZeroLayersAndHugeCountsStayDefined) {
  LitUnitRank zero({0, 60});
  zero.AddCount(100);
  // Layer 0 is worth 0 * 60 = 0, so the division must be skipped.
  EXPECT_EQ(zero.GetCount(0), 0);
  EXPECT_EQ(zero.GetCount(1), 1);
  zero.AddCount(0, 5);  // a layer worth 0 units adds nothing
  EXPECT_EQ(zero.Count(), 100);

  // The top layer is worth 10^12, and times INT_MAX that exceeds even 64 bits, so sums must stop
  // at the int limits.
  LitUnitRank big({1000000, 1000000});
  big.AddCount(0, INT_MAX);
  EXPECT_EQ(big.Count(), INT_MAX);
  big.AddCount(0, INT_MIN);
  big.AddCount(0, INT_MIN);
  EXPECT_EQ(big.Count(), INT_MIN);
  // The layer's worth must be held wider than int: cut to INT_MAX, it would give -1 here.
  EXPECT_EQ(big.GetCount(0), 0);
}
