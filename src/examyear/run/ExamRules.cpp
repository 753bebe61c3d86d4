/*
 * Turns a run's score into an exam result and updates the best-run record. The grade and the two
 * lines come from random draws, so two sittings with one score can differ, while the counts follow
 * from the curve and the student count alone. Sit reads calScore, which must be current by then,
 * and hands the capped value to the other steps.
 */
#include "examyear/run/ExamRules.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "engine/random/Random.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/GameStatus.h"
#include "examyear/run/IntMath.h"
#include "examyear/run/ScoreCurve.h"

int32_t ExamRules::Score(const GameStatus& status) { return std::min(status.calScore, FULL_MARK); }

int32_t ExamRules::DrawRange(const Data_Rank& rank) {
  if (rank.max <= rank.min) return rank.min;
  return engine::Random::Range(rank.min, rank.max);
}

// The comparison is strict, so a threshold equal to the score fails. Drawing stops at the first
// match: with score 600, a drawn 640 fails and a following 590 gives that tier's star.
int32_t ExamRules::DrawGrade(const Datafile<Data_Rank>& ranks, int32_t score) {
  for (int i = 1; i <= TIER_COUNT; ++i) {
    const Data_Rank* tier = ranks.Dict.find(GameMethod::Pad4("Rank_", i));
    if (!tier) continue;  // the content check requires all ten
    if (DrawRange(*tier) < score) return tier->star;
  }
  return 0;
}

// With the default curve, score 465 sits at the centre, so 250000 students give 0.0037 x 250000 =
// 925.
int32_t ExamRules::Term(const ScoreCurve& curve, int32_t s, int32_t students) {
  float term = curve.Evaluate(static_cast<float>(s) / 750.0f) * static_cast<float>(students);
  if (!(term > 0)) return 0;  // negative or NaN
  return IntMath::FromFloat(term);
}

int32_t ExamRules::SameCount(const ScoreCurve& curve, int32_t score, int32_t students) {
  return Term(curve, score, students);
}

// Each term is truncated before it is added. For 750 with the default curve and 250000 students
// the single term is about 23.2, so the rank is 23.
int32_t ExamRules::ProvinceRank(const ScoreCurve& curve, int32_t score, int32_t students) {
  int64_t sum = 0;
  // f is a curve on [0, 1]: a score below 0 (a negative attached score)
  // counts from 0.
  for (int32_t s = FULL_MARK; s >= std::max(score, 0); --s) sum += Term(curve, s, students);
  if (sum < 2) return 1;
  return static_cast<int32_t>(std::min<int64_t>(sum, INT_MAX));
}

ExamResult ExamRules::Sit(GameStatus& status, const Datafile<Data_Rank>& ranks, const ScoreCurve& curve) {
  ExamResult r;
  r.score = Score(status);
  r.grade = DrawGrade(ranks, r.score);
  status.rankStar = r.grade;
  // A missing line record leaves that line at 0.
  if (const Data_Rank* u = ranks.Dict.find(UNIV_LINE_ID)) r.univLine = DrawRange(*u);
  if (const Data_Rank* c = ranks.Dict.find(COLL_LINE_ID)) r.collLine = DrawRange(*c);
  r.same = SameCount(curve, r.score, status.studentsCount);
  r.rank = ProvinceRank(curve, r.score, status.studentsCount);
  return r;
}

bool ExamRules::RecordRun(Save_Status& save, const GameStatus& status, const std::string& univName,
                          int32_t worldTimeNow) {
  // A lower run returns before any write, so the old record stays whole.
  if (status.calScore < save.record_score) return false;
  save.record_completed = true;
  save.record_time = worldTimeNow;
  save.record_score = status.calScore;
  save.record_name = status.playerName;
  save.record_profilePath = status.profilePath;
  save.record_schoolName = univName;
  return true;
}

std::string ExamRules::CertificateDate(int64_t timestamp, int64_t now) {
  std::time_t t = static_cast<std::time_t>(timestamp > 0 ? timestamp : now);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 5 print as 2024/6.
  localtime_r(&t, &local);
  return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday);
}
