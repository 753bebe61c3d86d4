#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

using namespace engine;

TEST(Log, CaptureRecordsLevelsAndNests) {
  Log::SetQuiet(true);
  Log::Capture outer;
  Log::Warning("[A.B] first");
  {
    Log::Capture inner;
    Log::Error("[A.C] second");
    EXPECT_EQ(inner.Lines().size(), 1u);
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "second"));
    EXPECT_FALSE(inner.Contains("first"));
  }
  EXPECT_EQ(outer.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
  Log::SetQuiet(false);
}

TEST(Random, RangeIsHalfOpenAndSeedable) {
  Random::Seed(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The widest ranges: no bound overflows.
  for (int i = 0; i < 200; ++i) {
    int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    int64_t wider = Random::Range64(INT64_MIN, INT64_MAX);
    EXPECT_LT(wider, INT64_MAX);
  }
  EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MIN + 1), INT_MIN);
  Random::Seed(42);
  int a = Random::Range(0, 1000000);
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}
