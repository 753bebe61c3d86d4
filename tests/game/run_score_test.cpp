// Buff scoring: the rules, the clamp, and the one-pass combine count against
// taking sets off a copy one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "examyear/run/BuffScore.h"
#include "examyear/run/EffectRuleCommander.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/IntMath.h"
#include "run_world.h"

namespace {

// Builds a bare state with just these counts. Rules look ids up in it, so a test has to list every
// resource its buffs name.
GameStatus Held(std::initializer_list<std::pair<std::string, int32_t>> counts) {
  GameStatus s;
  for (auto& [id, v] : counts) s.currentReses.insert_or_assign(id, v);
  return s;
}

Data_Buff Buff(const char* rule, const char* a, const char* b, const char* c, int x, int y = 0, int z = 0) {
  Data_Buff d;
  d.rule = rule;
  d.res_a = a;
  d.res_b = b;
  d.res_c = c;
  d.value_x = x;
  d.value_y = y;
  d.value_z = z;
  return d;
}

// The combine rule as a list of steps on a copy of the held counts.
int32_t CombineByCopy(const GameStatus& s, const Data_Buff& b) {
  // The state is const and the steps below use counts up, so they work on a copy.
  auto copy = s.currentReses;
  // An id listed twice is taken from twice per set: a count of 5 goes 5, 3, 1 and then fails
  // halfway, which makes two sets.
  std::vector<std::string> listed = {b.res_a.str(), b.res_b.str()};
  if (!b.res_c.empty()) listed.push_back(b.res_c.str());
  for (int32_t done = 0; done < BuffScore::COMBINE_LIMIT; ++done) {
    for (auto& id : listed) {
      int32_t& v = copy.at(id);
      if (v >= 1)
        --v;
      else
        return done * b.value_x;
    }
  }
  // However much is held, no more than COMBINE_LIMIT sets pay.
  return BuffScore::COMBINE_LIMIT * b.value_x;
}

}  // namespace

TEST(RunScore, RulesOnHeldCounts) {
  GameStatus s = Held({{"Res_0001", 3}, {"Res_0002", 5}, {"Res_0003", 0}, {"Res_0004", -2}});
  struct Case {
    Data_Buff buff;
    int32_t expected;
  };
  // Held counts are 3, 5, 0 and -2. Point3 is 3 * 10 + 5 * 2 = 40, and Point2 is 3 + 5 - 2 * 5 =
  // -2. MoreThan pays the second count times y if the first is above x, so 3 against 3 pays
  // nothing and 3 against 2 pays 5 * 4 = 20. Minus is (3 - 5) * 4 and OneMinus is (5 - 3) * 4. The
  // 99s sit in values the rule must ignore.
  const Case cases[] = {
      {Buff("Point1", "Res_0001", "", "", 10, 99, 99), 30},
      {Buff("Point3", "Res_0001", "Res_0002", "", 10, 2, 99), 40},
      {Buff("Point2", "Res_0001", "Res_0002", "Res_0004", 1, 1, 5), -2},
      {Buff("Combine2", "Res_0001", "Res_0002", "", 10), 30},
      {Buff("Combine3", "Res_0001", "Res_0002", "Res_0003", 10), 0},
      {Buff("Combine2", "Res_0002", "Res_0002", "", 1), 2},
      {Buff("Combine3", "Res_0004", "Res_0001", "Res_0002", 7), 0},
      {Buff("MoreThan", "Res_0001", "Res_0002", "", 3, 4), 0},
      {Buff("MoreThan", "Res_0001", "Res_0002", "", 2, 4), 20},
      {Buff("Minus", "Res_0001", "", "", 5, 4), -8},
      {Buff("OneMinus", "Res_0001", "", "", 5, 4), 8},
      {Buff("point1", "Res_0001", "", "", 10), 0},  // no such rule: scores nothing
  };
  for (auto& c : cases) {
    RulesWorld w;
    auto& table = w.Table<Data_Buff>("{}");
    table.Dict.insert("b", c.buff);
    EXPECT_EQ(BuffScore::GetProcessingResult(s, table, "b"), c.expected) << c.buff.rule << " " << c.buff.value_x;
  }
}

TEST(RunScore, CalScoreSumsEveryOccurrenceAndClamps) {
  RulesWorld w;
  auto& buffs = w.Table<Data_Buff>(R"({"P80": {"rule": "Point1", "res_a": "Res_0001", "value_x": 80},
                                       "P1": {"rule": "Point1", "res_a": "Res_0001", "value_x": 1}})");
  GameStatus s = Held({{"Res_0001", 1}});
  // No buffs are listed yet, so the total is -20 and the floor at 0 shows by itself.
  s.attachedScore = -20;
  EXPECT_EQ(BuffScore::CalScore(s, buffs).score, 0);
  // 700 + 80 = 780 is cut to 750 and flagged. With 670 the sum is 750 itself, which sets no flag.
  s.attachedScore = 700;
  s.buffList = {"P80"};
  BuffScore::Result r = BuffScore::CalScore(s, buffs);
  EXPECT_EQ(r.score, 750);
  EXPECT_TRUE(r.overMax);
  s.attachedScore = 670;
  r = BuffScore::CalScore(s, buffs);
  EXPECT_EQ(r.score, 750);
  EXPECT_FALSE(r.overMax);  // exactly the maximum
  s.attachedScore = 0;
  // A buff listed twice scores twice: 1 + 1 + 80 = 82.
  s.buffList = {"P1", "P1", "P80"};
  EXPECT_EQ(BuffScore::CalScore(s, buffs).score, 82);
}

TEST(RunScore, EveryChangeRewritesTheScoreOfTheStateItActsOn) {
  RulesWorld w;
  w.Table<Data_Res>(R"({"Res_0001": {"count": 1}, "Res_0002": {"count": 1}})");
  w.Table<Data_Buff>(R"({"P10": {"rule": "Point1", "res_a": "Res_0001", "value_x": 10}})");
  w.Table<Data_Effect>(R"({"E_minus": {"rule": "point", "value_y": -800}})");
  w.Table<Data_Task>("{}");
  // Two states besides the run's: the rules act on the one they are given.
  GameStatus mine, other;
  // Clear must run after the tables are loaded: it leaves an entry for the table's resources,
  // which the check on other.currentReses at the end relies on.
  mine.Clear();
  other.Clear();
  EffectRuleCommander effects;
  // ProcessRule takes no state, so this binding decides which one E_minus changes.
  effects.Init(mine);
  struct Step {
    std::function<void()> change;
    int32_t calScore;
    bool isOverMax;
    const char* what;
  };
  // The steps build on each other and must stay in this order. The fifth holds 6 of Res_0001, so
  // 700 + 60 = 760 is cut to 750. The sixth goes back to 5 and lands on 750 exactly. The last
  // leaves 700 - 800 + 50 = -50, shown as 0.
  const Step steps[] = {
      {[&] { GameMethod::AddBuff(mine, "P10", false); }, 0, false, "a buff on nothing held"},
      {[&] { GameMethod::AddRes(mine, "Res_0001", 3, false); }, 30, false, "resources the buff counts"},
      {[&] { GameMethod::AddRes(mine, "Res_0002", 5, false); }, 30, false, "resources it does not"},
      {[&] { GameMethod::AddScore(mine, 700, false); }, 730, false, "attached score"},
      {[&] { GameMethod::AddRes(mine, "Res_0001", 3, false); }, 750, true, "past the full mark"},
      {[&] { GameMethod::AddRes(mine, "Res_0001", -1, false); }, 750, false, "exactly the full mark"},
      {[&] { effects.ProcessRule("E_minus"); }, 0, false, "an effect taking score off"},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(mine.calScore, step.calScore) << step.what;
    EXPECT_EQ(mine.isOverMax, step.isOverMax) << step.what;
    // The stored score must equal one computed from scratch, so a change that forgot to rewrite it
    // fails here.
    EXPECT_EQ(mine.calScore, BuffScore::CalScore(mine, GameData::GetData<Data_Buff>()).score) << step.what;
  }
  // other and the run's own state must come out untouched, which shows that the rules do not reach
  // for a global state.
  EXPECT_EQ(other.calScore, 0);
  EXPECT_TRUE(other.buffList.empty());
  EXPECT_EQ(other.currentReses.at("Res_0001"), 0);
  EXPECT_TRUE(w.Status().currentReses.empty()) << "the run's state was never touched";
  EXPECT_EQ(w.Status().attachedScore, 0);
}

TEST(RunScore, OnePassCombineEqualsTakingSetsOffACopy) {
  // The fixed seed lets a failing case be reproduced.
  std::mt19937 rng(2026);
  const char* ids[] = {"Res_0001", "Res_0002", "Res_0003"};
  // small mixes zero and negative counts with low ones, where sets run out early. large, used in
  // about a quarter of the rounds, makes the number of sets high.
  std::uniform_int_distribution<int> pick(0, 2), small(-3, 12), large(-5, 2500), value(-50, 50), coin(0, 3);
  for (int i = 0; i < 5000; ++i) {
    bool big = coin(rng) == 0;
    GameStatus s = Held({{ids[0], big ? large(rng) : small(rng)},
                         {ids[1], big ? large(rng) : small(rng)},
                         {ids[2], big ? large(rng) : small(rng)}});
    // Ids are picked independently, so the same resource may fill two or all three places. The
    // third is left empty in about a quarter of the rounds, and both sides must then combine just
    // two.
    Data_Buff b = Buff("Combine2", ids[pick(rng)], ids[pick(rng)], coin(rng) == 0 ? "" : ids[pick(rng)], value(rng));
    // ASSERT stops at the first mismatch, and the message holds the inputs needed to replay it by
    // hand.
    ASSERT_EQ(BuffScore::ProcessCombine(s, b), CombineByCopy(s, b))
        << b.res_a << " " << b.res_b << " " << b.res_c << " counts " << s.currentReses.at(ids[0]) << ","
        << s.currentReses.at(ids[1]) << "," << s.currentReses.at(ids[2]);
  }
}

// Signed overflow is undefined: terms and sums at the 32-bit limits saturate
// (clean under UBSan), and the total is taken in 64 bits before the clamp.
TEST(RunScore, TermsAndSumsSaturateAtTheLimits) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  GameStatus s = Held({{"Res_0001", kMax}, {"Res_0002", kMin}, {"Res_0003", 2}});
  struct Case {
    Data_Buff buff;
    int32_t expected;
  };
  // Each row exceeds 32 bits in a term or a sum and must stop at the nearer limit. In the Point2
  // row, max + min = -1 and 2 * 5 = 10 give 9, which comes out right if the sum is clamped at the
  // end. Negating min would be 2^31, one past max. The MoreThan and Combine2 rows overflow in the
  // final multiplication.
  const Case cases[] = {
      {Buff("Point1", "Res_0001", "", "", 2), kMax},
      {Buff("Point1", "Res_0001", "", "", -2), kMin},
      {Buff("Point3", "Res_0001", "Res_0001", "", 1, 1), kMax},
      {Buff("Point2", "Res_0001", "Res_0002", "Res_0003", 1, 1, 5), 9},  // max + min + 10, not clamped midway
      {Buff("Point1", "Res_0002", "", "", -1), kMax},
      {Buff("Combine2", "Res_0001", "Res_0003", "", kMax), kMax},
      {Buff("MoreThan", "Res_0001", "Res_0001", "", 0, 3), kMax},
      {Buff("Minus", "Res_0002", "", "", 1, 2), kMin},
      {Buff("OneMinus", "Res_0002", "", "", 1, 2), kMax},
      {Buff("OneMinus", "Res_0001", "", "", kMin, 1), kMin},
  };
  for (auto& c : cases) {
    RulesWorld w;
    auto& table = w.Table<Data_Buff>("{}");
    table.Dict.insert("b", c.buff);
    EXPECT_EQ(BuffScore::GetProcessingResult(s, table, "b"), c.expected) << c.buff.rule << " " << c.buff.value_x;
  }

  RulesWorld w;
  auto& buffs = w.Table<Data_Buff>("{}");
  buffs.Dict.insert("up", Buff("Point1", "Res_0001", "", "", 1));    // kMax
  buffs.Dict.insert("down", Buff("Point1", "Res_0002", "", "", 1));  // kMin
  struct Total {
    int32_t attached;
    std::vector<std::string> list;
    int32_t score;
    bool overMax;
  };
  // The last row nearly cancels: min + max = -1, which the floor turns into 0. The first is about
  // 2^32 before the cut to 750.
  const Total totals[] = {
      {kMax, {"up"}, 750, true},
      {kMin, {"down", "down"}, 0, false},
      {kMax, {"up", "down"}, 750, true},  // 2^31 - 2 in 64 bits; a clamped running sum would give 0
      {kMin, {"up", "up", "down", "down"}, 0, false},
      {kMin, {"up"}, 0, false},
  };
  for (auto& t : totals) {
    // A copy per row, so every total starts from the same three counts.
    GameStatus held = s;
    held.attachedScore = t.attached;
    held.buffList = t.list;
    BuffScore::Result r = BuffScore::CalScore(held, buffs);
    EXPECT_EQ(r.score, t.score) << t.attached << " + " << t.list.size() << " terms";
    EXPECT_EQ(r.overMax, t.overMax) << t.attached << " + " << t.list.size() << " terms";
  }
}

TEST(RunScore, FloatsAreClampedBeforeTheyBecomeIntegers) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(IntMath::FromFloat(std::nanf("")), 0);
  // The second argument is what NaN turns into; without it the result is 0.
  EXPECT_EQ(IntMath::FromFloat(std::nanf(""), 7), 7);
  EXPECT_EQ(IntMath::FromFloat(inf), kMax);
  EXPECT_EQ(IntMath::FromFloat(-inf), kMin);
  EXPECT_EQ(IntMath::FromFloat(2147483648.0f), kMax);  // the float nearest INT32_MAX is 2^31
  EXPECT_EQ(IntMath::FromFloat(-2147483648.0f), kMin);
  // The largest float below 2^31 fits in an int32_t and must come through unchanged, not be pulled
  // up to the limit.
  EXPECT_EQ(IntMath::FromFloat(2147483520.0f), 2147483520);
  EXPECT_EQ(IntMath::FromFloat(1e30), kMax);
  // A double can hold this fraction next to the limit, and a float cannot. The fraction is
  // dropped, not rounded up.
  EXPECT_EQ(IntMath::FromFloat(2147483646.5), 2147483646);
  // Conversion truncates toward zero, so -3.9 gives -3 and not -4.
  EXPECT_EQ(IntMath::FromFloat(-3.9f), -3);
  EXPECT_EQ(IntMath::Sub(kMin, 1), kMin);
  EXPECT_EQ(IntMath::Mul(kMin, -1), kMax);
  // Operands of opposite sign cannot overflow, so the sum is exact: (2^31 - 1) - 2^31 = -1.
  EXPECT_EQ(IntMath::Add(kMax, kMin), -1);
}
