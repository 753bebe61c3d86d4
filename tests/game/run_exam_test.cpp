// The exam's rules on small tables: the grade against its tiers, the
// same-score count and the province rank, the best-run record and the
// certificate's date.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/random/Random.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/run/ExamRules.h"
#include "examyear/run/GameStatus.h"
#include "examyear/run/ScoreCurve.h"

namespace {

// Ten tiers whose ranges are one wide, so every draw is its min.
Datafile<Data_Rank> TenTiers() {
  Datafile<Data_Rank> ranks("data_rank");
  // Highest first, because the grade search stops at the first tier that fits. The last entry,
  // 300, is the lowest threshold and carries star 1.
  const int mins[10] = {700, 670, 640, 600, 560, 520, 480, 440, 400, 300};
  for (int i = 0; i < 10; ++i) {
    Data_Rank r;
    r.star = 10 - i;
    r.min = mins[i];
    r.max = mins[i] + 1;
    char id[16];
    // Zero padding makes the text order of the ids equal the tier order, Rank_0009 before
    // Rank_0010.
    std::snprintf(id, sizeof id, "Rank_%04d", i + 1);
    ranks.Dict.insert_or_assign(id, r);
  }
  return ranks;
}

}  // namespace

TEST(ExamRules, GradeIsTheFirstTierInOrderWhoseDrawnThresholdIsBelowTheScore) {
  Datafile<Data_Rank> ranks = TenTiers();
  // 671 fails 700 and passes 670, giving star 9. 300 is not above even the last threshold, so it
  // gets no tier.
  struct Case {
    int score;
    int grade;
  } cases[] = {
      {750, 10}, {701, 10}, {700, 9},  // at a threshold: not above it, the next tier
      {671, 9},  {641, 8},  {601, 7}, {481, 4}, {301, 1}, {300, 0}, {0, 0},  // no tier: grade 0
  };
  for (const Case& c : cases) EXPECT_EQ(ExamRules::DrawGrade(ranks, c.score), c.grade) << c.score;

  // Tier order decides, not the star: a low tier first takes every score above it.
  Datafile<Data_Rank> swapped = TenTiers();
  // 650 would normally stop at the third tier (640, star 8). With the first threshold at 100 it
  // stops there and gets star 10. max moves along with min to keep the range one wide and the draw
  // fixed.
  swapped.Dict.find("Rank_0001")->min = 100;
  swapped.Dict.find("Rank_0001")->max = 101;
  EXPECT_EQ(ExamRules::DrawGrade(swapped, 650), 10);
}

TEST(ExamRules, AnEmptyOrReversedRangeDrawsItsMin) {
  engine::Random::Seed(3);
  Data_Rank r;
  r.min = 420;
  // Equal, reversed, and so far reversed that max - min would overflow an int. All of them must
  // fall back to min.
  for (int max : {420, 400, std::numeric_limits<int>::min()}) {
    r.max = max;
    EXPECT_EQ(ExamRules::DrawRange(r), 420) << max;
  }
  r.max = 430;
  // The range is half open: 420 can be drawn, 430 cannot. The seed above makes the draws
  // repeatable.
  for (int i = 0; i < 200; ++i) {
    int v = ExamRules::DrawRange(r);
    ASSERT_GE(v, 420);
    ASSERT_LT(v, 430);
  }
}

TEST(ExamRules, CountsAndRank) {
  ScoreCurve thousandth = ScoreCurve::Constant(0.001f);
  struct Case {
    const char* what;
    ScoreCurve curve;
    // same is the curve's share times the students. rank adds up those counts from the score to
    // 750 and is at least 1: at 700 there are 51 scores, 700 to 750, of 1000 each, which gives
    // 51000.
    int score, students, same, rank;
  } cases[] = {
      {"f = 0.001 of a million at 700", thousandth, 700, 1000000, 1000, 51000},
      {"full mark: only the term of 750", thousandth, 750, 1000000, 1000, 1000},
      {"no candidates: 0 and rank 1", thousandth, 500, 0, 0, 1},
      {"a sum below 2 shows 1", ScoreCurve::Constant(0.0000015f), 750, 1000000, 1, 1},
      {"a negative curve counts nobody", ScoreCurve::Constant(-0.2f), 600, 250000, 0, 1},
      {"NaN counts nobody", ScoreCurve::Constant(std::nanf("")), 600, 250000, 0, 1},
      {"a term past INT_MAX is INT_MAX, the rank too", ScoreCurve::Constant(1e6f), 0, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExamRules::SameCount(c.curve, c.score, c.students), c.same) << c.what;
    EXPECT_EQ(ExamRules::ProvinceRank(c.curve, c.score, c.students), c.rank) << c.what;
  }
  // The authored curve: a believable spread, most candidates in the middle.
  ScoreCurve authored;
  // Check returns an empty string for a usable curve and a message otherwise.
  EXPECT_EQ(authored.Check(), "");
  EXPECT_GT(ExamRules::SameCount(authored, 465, 250000), ExamRules::SameCount(authored, 700, 250000));
  EXPECT_LT(ExamRules::ProvinceRank(authored, 700, 250000), ExamRules::ProvinceRank(authored, 465, 250000));
  // At score 0 the rank sums the whole curve, so this bounds the total at the number of
  // candidates.
  EXPECT_LE(ExamRules::ProvinceRank(authored, 0, 250000), 250000);
}

TEST(ExamRules, ASittingCapsTheScoreAndWritesTheGrade) {
  Datafile<Data_Rank> ranks = TenTiers();
  // Sit draws its two admission lines from fixed rows, Rank_0012 for univLine and Rank_0014 for
  // collLine, so both must be in the table. One-wide ranges make the lines exactly 420 and 180.
  Data_Rank line;
  line.min = 420;
  line.max = 421;
  ranks.Dict.insert_or_assign("Rank_0012", line);
  line.min = 180;
  line.max = 181;
  ranks.Dict.insert_or_assign("Rank_0014", line);
  GameStatus s;
  s.calScore = 800;
  s.studentsCount = 1000000;
  ExamResult r = ExamRules::Sit(s, ranks, ScoreCurve::Constant(0.001f));
  EXPECT_EQ(r.score, 750);
  EXPECT_EQ(r.grade, 10);
  // Sit also writes the grade back into the state, besides returning it.
  EXPECT_EQ(s.rankStar, 10);
  EXPECT_EQ(r.univLine, 420);
  EXPECT_EQ(r.collLine, 180);
  // The rank uses the capped score: at 750 one term is left, 0.001 of a million.
  EXPECT_EQ(r.rank, 1000);
}

TEST(ExamRules, TheRecordKeepsTheBestRunTiesReplace) {
  // A run is written when nothing is recorded yet or when its score is at least the stored one.
  // RecordRun returns whether it wrote.
  struct Case {
    const char* what;
    int stored;
    bool completed;
    int score;
    bool writes;
  } cases[] = {
      {"equal replaces", 600, true, 600, true},
      {"one lower keeps", 600, true, 599, false},
      {"higher replaces", 600, true, 720, true},
      {"a first run at 0 writes", 0, false, 0, true},
  };
  for (const Case& c : cases) {
    Save_Status save;
    save.record_completed = c.completed;
    save.record_score = c.stored;
    save.record_name = "旧纪录";
    // Starts as true so that a write which reset the whole record would show up below.
    save.record_commented = true;
    GameStatus s;
    s.calScore = c.score;
    s.playerName = "林小满";
    s.profilePath = "profile_02";
    EXPECT_EQ(ExamRules::RecordRun(save, s, "清华大学", 1717900000), c.writes) << c.what;
    if (c.writes) {
      EXPECT_TRUE(save.record_completed) << c.what;
      EXPECT_EQ(save.record_score, c.score) << c.what;
      EXPECT_EQ(save.record_time, 1717900000) << c.what;
      EXPECT_EQ(save.record_name, "林小满") << c.what;
      EXPECT_EQ(save.record_profilePath, "profile_02") << c.what;
      EXPECT_EQ(save.record_schoolName, "清华大学") << c.what;
    } else {
      EXPECT_EQ(save.record_score, c.stored) << c.what;
      EXPECT_EQ(save.record_name, "旧纪录") << c.what;
    }
    EXPECT_TRUE(save.record_commented) << c.what;  // not one of the six
  }
}

TEST(ExamRules, TheDateIsLocalWithoutLeadingZerosAndTodayWithoutServerTime) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  // POSIX counts the offset westward, so -8 means eight hours east of UTC.
  setenv("TZ", "CST-8", 1);  // China: UTC+8, no summer time
  tzset();
  // 2024-06-08 17:30 UTC is 2024-06-09 01:30 in China.
  EXPECT_EQ(ExamRules::CertificateDate(1717867800, 0), "2024/6/9");
  EXPECT_EQ(ExamRules::CertificateDate(1704038400, 0), "2024/1/1");  // 2023-12-31 16:00 UTC
  // No server time (0 or less): today's date.
  EXPECT_EQ(ExamRules::CertificateDate(0, 1717867800), "2024/6/9");
  EXPECT_EQ(ExamRules::CertificateDate(-5, 1717867800), "2024/6/9");
  // The time zone belongs to the whole process, so it is put back for later tests. An unset
  // variable is removed again, since an empty TZ is not the same as none. The checks above use
  // EXPECT, so a failure still reaches this point.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(ExamRules, TheCurveCheckRefusesNegativeSharesAndMoreThanEveryone) {
  // There are 751 possible scores, 0 to 750, so a constant share of 1/751 adds up to everyone and
  // is still accepted.
  EXPECT_EQ(ScoreCurve::Constant(1.0f / 751).Check(), "");
  EXPECT_NE(ScoreCurve::Constant(0.002f).Check(), "");  // 751 x 0.002 > 1
  EXPECT_NE(ScoreCurve::Constant(-0.001f).Check(), "");
  ScoreCurve flat;
  // The other fields keep the authored values, which pass Check, so the refusal comes from the
  // zero spread.
  flat.spread = 0;
  EXPECT_NE(flat.Check(), "");
}
