/*
 * Checks the text, random and debug-print helpers by calling them directly, with no harness or
 * frame clock. The text cases compare exact strings and the exceptions thrown on bad input. The
 * random cases seed engine::Random before they draw, then check properties of the results, such as
 * distinctness, range and coverage, rather than one fixed sequence. Where log output matters, a
 * Log::Capture is created before the calls, and its lines or error count are read afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/util/DebugUtil.h"
#include "examyear/util/RandomUtil.h"
#include "examyear/util/StringExtension.h"
#include "examyear/util/StringUtil.h"

using engine::LogLevel;

// The minus sign counts towards the width of four and the zeros go in front of it, so -5 becomes
// "00-5". Longer numbers are never cut, and INT_MIN has no positive int counterpart, so negating
// it first would overflow.
TEST(UtilStringUtil, Pad4) {
  struct Case {
    int num;
    const char* text;
  } cases[] = {{7, "0007"},     {0, "0000"},      {49, "0049"},   {1234, "1234"},
               {12345, "12345"}, {-5, "00-5"},   {-123, "-123"}, {-1234, "-1234"},
               {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(StringUtil::Pad4(c.num), c.text) << c.num;
  EXPECT_EQ(StringUtil::Pad4("Tnode_", 49), "Tnode_0049");
  EXPECT_EQ(StringUtil::Pad4("Res_", 1), "Res_0001");
  EXPECT_EQ(StringUtil::Pad4("Rank_", 10), "Rank_0010");
}

// The cut is at the first separator: "Tnode_0049_b" gives "Tnode", not "Tnode_0049". A separator
// may take several bytes, as the full-width bracket does, and one that is absent throws instead of
// returning the whole text.
TEST(UtilStringUtil, CutBefore) {
  EXPECT_EQ(StringUtil::CutBefore("Tnode_0049_b", "_"), "Tnode");
  EXPECT_EQ(StringUtil::CutBefore("清华大学（北京）", "（"), "清华大学");
  EXPECT_EQ(StringUtil::CutBefore("_x", "_"), "");
  EXPECT_THROW(StringUtil::CutBefore("abc", "_"), std::invalid_argument);
}

TEST(UtilStringExtension, FormatReplacesNumberedArguments) {
  EXPECT_EQ(StringExtension::Format("{0}年{1}月{2}日之后即可开始游戏", 2023, 1, 14), "2023年1月14日之后即可开始游戏");
  EXPECT_EQ(StringExtension::Format("{1}+{0}={1}{0}", "a", std::string("b")), "b+a=ba");
  EXPECT_EQ(StringExtension::Format("{0}", -7), "-7");
  EXPECT_EQ(StringExtension::Format("{0} {1} {2}", 0.5f, 3.0, true), "0.5 3 True");
  // Doubled braces are literal ones: "{{" gives "{", "{0}" gives 1 and "}}" gives "}".
  EXPECT_EQ(StringExtension::Format("{{{0}}}", 1), "{1}");
  // A vector supplies its elements as the numbered arguments, so {5} picks "30"; arguments the
  // text doesn't use are no error.
  EXPECT_EQ(StringExtension::Format("<color=#FF0000>{0}</color>\n+{5}", std::vector<std::string>{"语文", "", "", "1", "2", "30"}),
            "<color=#FF0000>语文</color>\n+30");
  EXPECT_EQ(StringExtension::Format("plain", std::vector<std::string>{}), "plain");

  // With one argument only index 0 exists, so even the well-formed "{1}" must throw.
  for (const char* bad : {"{1}", "{x}", "{", "}", "{-1}", "{}", "a{0"}) {
    try {
      StringExtension::Format(bad, "only");
      ADD_FAILURE() << "no error for " << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

TEST(UtilRandomUtil, RandomMultipleDrawsDistinctEligibleValues) {
  engine::Random::Seed(5);
  engine::Log::Capture log;
  std::set<int> seen;
  bool unsorted = false;
  for (int i = 0; i < 300; ++i) {
    auto all = RandomUtil::RandomMultiple(3, 3);
    ASSERT_EQ(all.size(), 3u);
    // Must be read before the sort below, which destroys the drawing order.
    unsorted |= !std::is_sorted(all.begin(), all.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));

    // The upper bound is exclusive: 0 to 4 without 1 and 3 leaves 0, 2 and 4.
    auto two = RandomUtil::RandomMultiple(2, 0, 5, {1, 3});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    for (int v : two) {
      EXPECT_TRUE(v == 0 || v == 2 || v == 4) << v;
      seen.insert(v);
    }
  }
  EXPECT_TRUE(unsorted);  // in the order drawn
  EXPECT_EQ(seen, (std::set<int>{0, 2, 4}));

  // The width of this range doesn't fit in an int, so int arithmetic on max - min would overflow.
  auto wide = RandomUtil::RandomMultiple(4, INT_MIN, INT_MAX, {0});
  EXPECT_EQ(std::set<int>(wide.begin(), wide.end()).size(), 4u);
  // A count of zero or less is a valid request for nothing and logs no error.
  EXPECT_TRUE(RandomUtil::RandomMultiple(0, 10).empty());
  EXPECT_TRUE(RandomUtil::RandomMultiple(-2, 10).empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(UtilRandomUtil, RandomMultipleWithTooFewValuesReturnsWhatExists) {
  engine::Random::Seed(9);
  struct Case {
    int count, min, max;
    std::vector<int> withouts, expected;
  } cases[] = {
      {3, 0, 5, {0, 1, 2}, {3, 4}},     // exclusions leave two
      {5, 0, 3, {}, {0, 1, 2}},         // the range itself is short
      {2, 0, 4, {0, 1, 2, 3, 9}, {}},   // nothing eligible
      {1, 5, 2, {}, {}},                // an empty range
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps the expected error count at one.
    engine::Log::Capture log;
    auto got = RandomUtil::RandomMultiple(c.count, c.min, c.max, c.withouts);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Random count is out of range."));
  }
}

TEST(UtilRandomUtil, PicksAndIdentifiers) {
  engine::Random::Seed(1);
  std::set<char> chars;
  for (int i = 0; i < 4000; ++i) chars.insert(RandomUtil::RandomCharacter());
  // 26 capitals, 26 small letters and 10 digits; 4000 draws make missing one very unlikely.
  EXPECT_EQ(chars.size(), 62u);
  for (char c : chars) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;

  std::string id = RandomUtil::RandomUserID(16);
  EXPECT_EQ(id.size(), 16u);
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
  EXPECT_EQ(RandomUtil::RandomUserID(0), "");

  std::vector<std::string> list{"a", "b", "c"};
  std::array<int, 2> array{4, 8};
  std::set<std::string> fromList;
  std::set<int> fromArray;
  for (int i = 0; i < 200; ++i) {
    fromList.insert(RandomUtil::RandomList(list));
    fromArray.insert(RandomUtil::RandomList(array));
  }
  EXPECT_EQ(fromList.size(), 3u);
  EXPECT_EQ(fromArray, (std::set<int>{4, 8}));
  EXPECT_THROW(RandomUtil::RandomList(std::vector<int>{}), std::out_of_range);
}

TEST(UtilDebugUtil, PrintIEnumerableWritesOneLine) {
  engine::Log::Capture log;
  // Elements are joined by a comma and a line break with none after the last, all in one log
  // entry; the type name appears even for an empty list.
  DebugUtil::PrintIEnumerable(std::vector<int>{3, 1, 2}, "picked");
  DebugUtil::PrintIEnumerable(std::vector<std::string>{}, "empty");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.Lines()[0].text, "---- [picked] of <int>:\n3,\n1,\n2");
  EXPECT_EQ(log.Lines()[1].text, "---- [empty] of <string>:\n");
}
