#pragma once
// Buff scoring: the exam score of a run, recomputed from scratch from the
// attached score and every held buff's rule on the held resources, clamped to
// 0 ... MAX_SCORE. UpdateScore writes it into the run state (calScore,
// isOverMax); the run-state operations call it after every change of
// resources, buffs or the attached score, so the state always holds the
// score of what it holds. The score panel only shows it.
//
// Rules are tried in Enum_RuleBuff order; Minus and OneMinus take part (a
// penalty that grows with, or against, the held count of res_a).
#include <cstdint>
#include <functional>
#include <string>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"

class GameStatus;

enum class Enum_RuleBuff : int32_t { Point1, Point2, Point3, Combine2, Combine3, MoreThan, Minus, OneMinus };

class BuffScore {
 public:
  static constexpr int32_t MAX_SCORE = 750;
  // The combine rule counts at most this many complete sets.
  static constexpr int32_t COMBINE_LIMIT = 1000;

  static const char* RuleName(Enum_RuleBuff rule);
  // True when `name` is exactly the name of a rule.
  static bool IsRuleName(std::string_view name);

  struct Result {
    int32_t score = 0;      // clamped to 0 ... MAX_SCORE
    bool overMax = false;   // the unclamped total was above MAX_SCORE
  };
  static Result CalScore(const GameStatus& status, const Datafile<Data_Buff>& buffs);
  // The score rule: calScore and isOverMax of `status` from CalScore. The
  // one writer of both (GameStatus::Clear resets them with the run).
  static void UpdateScore(GameStatus& status, const Datafile<Data_Buff>& buffs);
  // The score of one buff; an id the table lacks scores 0 (and is logged).
  static int32_t GetProcessingResult(const GameStatus& status, const Datafile<Data_Buff>& buffs,
                                     const std::string& buff_id);
  static bool TryProcessResult(const Data_Buff& buff, Enum_RuleBuff ruleBuff,
                               const std::function<int32_t(const Data_Buff&)>& callback, int32_t& result);
  // 0 for the empty id; otherwise the held count (a resource that is not
  // held counts 0 and is logged).
  static int32_t GetResCount(const GameStatus& status, std::string_view res_id);

  static int32_t ProcessPoint(const GameStatus& status, const Data_Buff& buff);
  static int32_t ProcessCombine(const GameStatus& status, const Data_Buff& buff);
  static int32_t ProcessMoreThan(const GameStatus& status, const Data_Buff& buff);
  static int32_t ProcessMinus(const GameStatus& status, const Data_Buff& buff);
  static int32_t ProcessOneMinus(const GameStatus& status, const Data_Buff& buff);
};
