/*
 * Checks timestamp parsing, current-time reads and span arithmetic against fixed expected numbers.
 * The fixture installs two fake functions as the clock, and these read two variables shared by the
 * file, so a test moves time by assigning to them before it calls TimeManager. Neither variable is
 * reset between tests, so a test that reads the clock must first set what it depends on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "examyear/net/TimeManager.h"

namespace {

int64_t g_fakeMs = 0;
int g_fakeOffset = 0;
int64_t FakeMs() { return g_fakeMs; }
int FakeOffset() { return g_fakeOffset; }

class TimeService : public ::testing::Test {
 protected:
  void SetUp() override { TimeManager::SetClock(FakeMs, FakeOffset); }
  void TearDown() override { TimeManager::SetClock(nullptr, nullptr); }
};

}  // namespace

TEST_F(TimeService, ConvertTimestampKeepsWholeSeconds) {
  EXPECT_EQ(TimeManager::ConvertTimestamp("1673625600123"), 1673625600);  // ms: last three dropped
  EXPECT_EQ(TimeManager::ConvertTimestamp("1673625600"), 1673625600);
  EXPECT_EQ(TimeManager::ConvertTimestamp("2147483647"), std::numeric_limits<int>::max());
  EXPECT_EQ(TimeManager::ConvertTimestamp("-123456789"), -123456789);
  // Thirteen characters are read as milliseconds even with leading zeros, so 42999 ms gives 42. In
  // the line above, the minus sign counts as one of the ten characters.
  EXPECT_EQ(TimeManager::ConvertTimestamp("0000000042999"), 42);
  EXPECT_EQ(TimeManagerExtensions::ToTime("1673625600999"), 1673625600);
}

TEST_F(TimeService, ConvertTimestampErrors) {
  struct LengthCase {
    std::string text;
    const char* message;
  } lengths[] = {
      {"", "Unexpected Length Of Timestamp => 0"},
      {"167362560", "Unexpected Length Of Timestamp => 9"},
      {"167362560012", "Unexpected Length Of Timestamp => 12"},
      {"16736256001234", "Unexpected Length Of Timestamp => 14"},
      {"一二三四五六七八九", "Unexpected Length Of Timestamp => 9"},  // counted in characters
  };
  for (const auto& c : lengths) {
    try {
      TimeManager::ConvertTimestamp(c.text);
      ADD_FAILURE() << "no error for \"" << c.text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Not a decimal number, and numbers beyond the signed 32-bit range.
  for (const char* text : {"16736256x0", " 167362560", "1.73625600", "abcdefghijklm", "+-12345678", "一二三四五六七八九十"})
    EXPECT_THROW(TimeManager::ConvertTimestamp(text), std::invalid_argument) << text;
  // 4294967296000 drops to 4294967296, which would wrap to 0 if it were cut to 32 bits.
  for (const char* text : {"9999999999", "2147483648", "4294967296000"})
    EXPECT_THROW(TimeManager::ConvertTimestamp(text), std::out_of_range) << text;
}

TEST_F(TimeService, WorldAndNativeTime) {
  g_fakeMs = 1673625600987;
  EXPECT_EQ(TimeManager::WorldTimeNow(), 1673625600);
  EXPECT_EQ(TimeManager::WorldTimeNow_ms() / 1000, TimeManager::WorldTimeNow());

  // The expected shift is the offset in whole hours with twelves removed and the sign kept: 13
  // gives 1, -13 gives -1, five and a half gives 5.
  struct Zone {
    int offsetSeconds, shiftHours;
  } zones[] = {{8 * 3600, 8}, {13 * 3600, 1}, {12 * 3600, 0}, {-5 * 3600, -5}, {-13 * 3600, -1}, {5 * 3600 + 1800, 5}};
  for (const auto& z : zones) {
    g_fakeOffset = z.offsetSeconds;
    EXPECT_EQ(TimeManager::NativeTimeNow() - TimeManager::WorldTimeNow(), z.shiftHours * TimeManager::HourLenth)
        << z.offsetSeconds;
  }

  g_fakeMs = -1500;  // before 1970: truncated toward zero
  EXPECT_EQ(TimeManager::WorldTimeNow(), -1);
  g_fakeMs = 3000000000000;  // past January 2038
  EXPECT_EQ(TimeManager::WorldTimeNow(), std::numeric_limits<int>::max());
  // Eight hours on top of the clamped time must stay at the limit.
  g_fakeOffset = 8 * 3600;
  EXPECT_EQ(TimeManager::NativeTimeNow(), std::numeric_limits<int>::max());
}

TEST_F(TimeService, SpansTruncateTowardZero) {
  EXPECT_EQ(TimeManager::DayBetween(1000, 1000 + 86399), 0);
  EXPECT_EQ(TimeManager::DayBetween(1000, 1000 + 86400), 1);
  // The second argument is the end, so an earlier end gives a negative span: -100 s is -1 minute.
  EXPECT_EQ(TimeManager::MinuteBetween(100, 0), -1);
  EXPECT_EQ(TimeManager::MinuteBetween(59, 0), 0);
  EXPECT_EQ(TimeManager::HourBetween(0, 7199), 1);
  EXPECT_EQ(TimeManager::WeekBeteen(0, 604800 * 3 - 1), 2);
  EXPECT_EQ(TimeManager::MonthBetween(0, 2592000), 1);
  EXPECT_EQ(TimeManager::SecondBetween(5, 2), -3);
  // Spans of the whole int range do not overflow.
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  EXPECT_EQ(TimeManager::SecondBetween(lo, hi), hi);
  EXPECT_EQ(TimeManager::SecondBetween(hi, lo), lo);
  // The division comes before any clamping: 4294967295 / 86400 is 49710, while a clamped
  // difference would give 24855.
  EXPECT_EQ(TimeManager::DayBetween(lo, hi), 49710);
}
