// The fifteen effect commands on held counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "examyear/run/EffectRuleCommander.h"
#include "examyear/run/GameMethod.h"
#include "run_world.h"

namespace {

// Fixture for the effect tests. The tables must be loaded before the first ProcessRule call,
// because a change looks up resources, effects and buffs in them. Init ties the rules to this
// world's Status(), so the tests read results straight from that state.
struct EffectWorld : RulesWorld {
  EffectRuleCommander rules;
  EffectWorld() {
    Table<Data_Res>(R"({"A": {}, "B": {}, "C": {}, "D": {}})");
    Table<Data_Effect>(R"({"E_point": {"rule": "point", "value_y": 12}})");
    Table<Data_Buff>("{}");  // the score each change rewrites
    rules.Init(Status());
  }
  // Ids are paired by position, so a list shorter than four leaves the later ids out of the state
  // altogether: {4, 4} holds A and B, and Counts() then returns two values. More than four would
  // read past the end of ids.
  void Set(std::vector<int32_t> counts) {
    Status().currentReses.clear();
    const char* ids[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < counts.size(); ++i) Status().currentReses.insert_or_assign(ids[i], counts[i]);
  }
  std::vector<int32_t> Counts() {
    std::vector<int32_t> v;
    for (auto& [id, c] : Status().currentReses) v.push_back(c);
    return v;
  }
};

}  // namespace

TEST(RunEffect, CommandsOnHeldResources) {
  struct Case {
    const char* rule;
    std::vector<int32_t> before;
    const char *a, *b, *c;
    int32_t x, y;
    std::vector<int32_t> after;
  };
  // Some rows traced. profit counts the resources above x and adds that number to each: with x =
  // 1, 2 and 5 qualify, so everything gains 2. robrich gives y to the smallest count under 100,
  // the first on a tie: {7, 1, 1, 200} raises B to 4. helppoor gives y to the largest count if it
  // is above 0, again the first on a tie. growthree names C twice, so C gains 2 twice.
  const Case cases[] = {
      {"supply", {2, 0, -1, 5}, "", "", "", 0, 1, {2, 1, 0, 5}},
      {"profit", {2, 0, -1, 5}, "", "", "", 1, 0, {4, 2, 1, 7}},
      {"profit", {2, 0, -1, 5}, "", "", "", 9, 0, {2, 0, -1, 5}},
      {"profit", {2, 0, -1, 5}, "", "", "", 2, 0, {3, 1, 0, 6}},  // a count equal to x is not more
      {"robrich", {2, 0, -1, 5}, "", "", "", 0, 3, {2, 0, 2, 5}},
      {"robrich", {120, 120, 120, 120}, "", "", "", 0, 3, {120, 120, 120, 120}},
      {"robrich", {100, 100, 100, 100}, "", "", "", 0, 3, {100, 100, 100, 100}},  // 100 is not under 100
      {"robrich", {7, 1, 1, 200}, "", "", "", 0, 3, {7, 4, 1, 200}},
      {"helppoor", {2, 0, -1, 5}, "", "", "", 0, 3, {2, 0, -1, 8}},
      {"helppoor", {4, 4}, "", "", "", 0, 3, {7, 4}},
      {"helppoor", {0, -3}, "", "", "", 0, 3, {0, -3}},
      {"growodd", {3, -3, 0, -2}, "", "", "", 0, 1, {4, -3, 0, -2}},
      {"groweven", {3, -3, 0, -2}, "", "", "", 0, 1, {3, -3, 1, -1}},
      {"growthree", {0, 0, 0, 0}, "A", "C", "C", 2, 0, {2, 0, 4, 0}},
      {"growall", {1, 1, 1, 1}, "", "", "", -1, 0, {0, 0, 0, 0}},
      {"oneplusbetween", {0, 0, 0, 0}, "A", "B", "B", 1, 5, {1, 5, 0, 0}},
  };
  for (auto& c : cases) {
    // A new world for each row keeps one row's counts and score out of the next.
    EffectWorld w;
    w.Set(c.before);
    w.rules.ProcessRule(c.rule, c.a, c.b, c.c, c.x, c.y, 0);
    EXPECT_EQ(w.Counts(), c.after) << c.rule;
  }
}

TEST(RunEffect, OnePlusBetweenPicksEitherSide) {
  EffectWorld w;
  w.Set({0, 0, 0, 0});
  // With x = 0 and y = 1, A stays put and each call adds one point to either B or C, so the two
  // must sum to the number of calls.
  for (int i = 0; i < 200; ++i) w.rules.ProcessRule("oneplusbetween", "A", "B", "C", 0, 1, 0);
  auto v = w.Counts();
  EXPECT_EQ(v[1] + v[2], 200);
  // A fair pick averages 100 with a standard deviation of about 7, so a bound of 60 hardly ever
  // fails by chance yet catches a pick stuck on one side.
  EXPECT_GT(v[1], 60);
  EXPECT_GT(v[2], 60);
}

TEST(RunEffect, ScoreAndItemCommands) {
  struct Case {
    const char* rule;
    int32_t attachedBefore;
    int32_t finished;
    const char* a;
    int32_t x, y;
    int32_t attachedAfter;
  };
  // balence acts on a negative score: -5 + 10 reaches 5 and then earns y for 7, while -20 + 10
  // stays negative and gets no y. cardpoint adds count times x, 1 + 5 * 3 = 16, and task adds
  // finished tasks times x, 3 * 15 = 45.
  const Case cases[] = {
      {"point", 5, 0, "", 0, 12, 17},
      {"balence", -5, 0, "", 10, 2, 7},
      {"balence", -20, 0, "", 10, 2, -10},
      {"balence", 0, 0, "", 10, 2, 0},
      {"most", 0, 0, "A", 30, -4, 30},  // A=5 ties B=5: counts as most
      {"most", 0, 0, "C", 30, -4, -4},
      {"cardpoint", 1, 0, "A", 3, 0, 16},
      {"task", 0, 3, "", 15, 0, 45},
  };
  for (auto& c : cases) {
    EffectWorld w;
    w.Set({5, 5, 1, 0});
    w.Status().attachedScore = c.attachedBefore;
    w.Status().finishTaskCount = c.finished;
    w.rules.ProcessRule(c.rule, c.a, "", "", c.x, c.y, 0);
    EXPECT_EQ(w.Status().attachedScore, c.attachedAfter) << c.rule << " " << c.attachedBefore;
    // No buff is held, so the score is the attached score floored at 0: the row ending at -10
    // shows 0.
    EXPECT_EQ(w.Status().calScore, std::max(0, c.attachedAfter)) << "the score follows: " << c.rule;
  }
  EffectWorld w;
  w.rules.ProcessRule("item", "eraser", "", "", 0, 2, 0);
  w.rules.ProcessRule("item", "eraser", "", "", 0, -3, 0);
  EXPECT_EQ(w.Status().items.at("eraser"), -1);
  for (int i = 0; i < 2; ++i) w.rules.ProcessRule("item", "eraser", "", "", 0, INT32_MIN, 0);
  EXPECT_EQ(w.Status().items.at("eraser"), INT32_MIN);  // saturates, never wraps
  // The one-argument form takes the rule and its values from the Data_Effect row, here point with
  // y = 12 on an attached score of 0.
  w.rules.ProcessRule("E_point");
  EXPECT_EQ(w.Status().attachedScore, 12);
}

TEST(RunEffect, EffectsCountAgainstTheTaskAndUnknownRulesChangeNothing) {
  EffectWorld w;
  w.Set({0, 0, 0, 0});
  ResTask& t = w.Status().currentTask;
  t.isGoing = true;
  t.checkRes = "B";
  t.checkValue = 2;
  CountingNavigation nav;
  // B goes from 0 to 2, exactly checkValue, so reaching the value is enough to finish the task.
  w.rules.ProcessRule("growall", "", "", "", 2, 0, 0);
  EXPECT_TRUE(t.isDone);
  EXPECT_EQ(nav.refreshes, 0);  // the caller refreshes once after the effect

  EXPECT_EQ(w.rules.RuleDict.size(), 15u);
  engine::Log::Capture log;
  // Rule names are case-sensitive: "Supply" does not find "supply". The counts stay at the 2 that
  // growall left.
  w.rules.ProcessRule("Supply", "", "", "", 0, 1, 0);
  EXPECT_EQ(w.Counts(), (std::vector<int32_t>{2, 2, 2, 2}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown rule \"Supply\""));
}
