#pragma once
// ExamRules: the exam's result and the best-run record, as operations on
// the run state and the tables they are given.
//
// - The score is calScore capped at the full mark (750).
// - The grade: the tiers "Rank_0001" ... "Rank_0010" in order; each draws a
//   threshold from [min, max) (min when max <= min) and the first whose
//   threshold is below the score gives its star; 0 when none does.
// - The lines: a draw from "Rank_0012" (university) and "Rank_0014" (college).
// - Counts: a term is f(s / 750) x studentsCount in single precision,
//   truncated toward zero, clamped into [0, INT_MAX] first (NaN is 0). The
//   same-score count is the score's term; the rank sums the terms from 750
//   down to the score in 64 bits, shows 1 below 2, and at most INT_MAX.
// - The record: a run whose calScore is at least record_score (ties
//   replace) writes the six best-run fields.
#include <cstdint>
#include <string>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"

class GameStatus;
class ScoreCurve;
struct Save_Status;

struct ExamResult {
  int32_t score = 0;
  int32_t grade = 0;
  int32_t univLine = 0;
  int32_t collLine = 0;
  int32_t same = 0;
  int32_t rank = 1;
};

class ExamRules {
 public:
  static constexpr int32_t FULL_MARK = 750;
  static constexpr int TIER_COUNT = 10;
  static constexpr const char* UNIV_LINE_ID = "Rank_0012";
  static constexpr const char* COLL_LINE_ID = "Rank_0014";

  static int32_t Score(const GameStatus& status);
  // A draw from [min, max); min when the range is empty.
  static int32_t DrawRange(const Data_Rank& rank);
  static int32_t DrawGrade(const Datafile<Data_Rank>& ranks, int32_t score);
  static int32_t Term(const ScoreCurve& curve, int32_t s, int32_t students);
  static int32_t SameCount(const ScoreCurve& curve, int32_t score, int32_t students);
  static int32_t ProvinceRank(const ScoreCurve& curve, int32_t score, int32_t students);

  // One sitting: score, grade (written to rankStar), lines, counts.
  static ExamResult Sit(GameStatus& status, const Datafile<Data_Rank>& ranks, const ScoreCurve& curve);

  // Writes the best-run record when calScore >= record_score; true when it
  // did (the caller saves).
  static bool RecordRun(Save_Status& save, const GameStatus& status, const std::string& univName, int32_t worldTimeNow);

  // The certificate's date, "2024/6/9", in local time, of timestamp (seconds
  // since 1970); 0 or less (no server time) gives the date of `now`.
  static std::string CertificateDate(int64_t timestamp, int64_t now);
};
