/*
 * Turns held buffs and resources into a score. CalScore adds the attached score and what
 * GetProcessingResult returns for each id in buffList, and UpdateScore stores the clamped result
 * in the run state. GetProcessingResult looks the buff up, matches its rule text against kOrder
 * and hands over to one Process function per family of rules; these read the held counts through
 * GetResCount and do their arithmetic with IntMath. There is no state of its own: the functions
 * work on the GameStatus and the buff table they are given.
 */
#include "examyear/run/BuffScore.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "examyear/run/GameStatus.h"
#include "examyear/run/IntMath.h"

namespace {
// The one list of rules that both IsRuleName and GetProcessingResult walk. A new enumerator must
// be added here as well as in RuleName, or its buffs count as having no rule and score 0.
constexpr Enum_RuleBuff kOrder[] = {Enum_RuleBuff::Point1,   Enum_RuleBuff::Point2,   Enum_RuleBuff::Point3,
                                    Enum_RuleBuff::Combine2, Enum_RuleBuff::Combine3, Enum_RuleBuff::MoreThan,
                                    Enum_RuleBuff::Minus,    Enum_RuleBuff::OneMinus};
}

// These texts are compared exactly with the rule field of the buff records, so changing one here
// means changing the data too.
const char* BuffScore::RuleName(Enum_RuleBuff rule) {
  switch (rule) {
    case Enum_RuleBuff::Point1: return "Point1";
    case Enum_RuleBuff::Point2: return "Point2";
    case Enum_RuleBuff::Point3: return "Point3";
    case Enum_RuleBuff::Combine2: return "Combine2";
    case Enum_RuleBuff::Combine3: return "Combine3";
    case Enum_RuleBuff::MoreThan: return "MoreThan";
    case Enum_RuleBuff::Minus: return "Minus";
    case Enum_RuleBuff::OneMinus: return "OneMinus";
  }
  // Reached only by a value cast from outside the enumerators; the switch has no default, so a
  // compiler can warn when a new rule is not handled.
  return "";
}

bool BuffScore::IsRuleName(std::string_view name) {
  return std::any_of(std::begin(kOrder), std::end(kOrder), [&](Enum_RuleBuff r) { return name == RuleName(r); });
}

int32_t BuffScore::GetResCount(const GameStatus& status, std::string_view res_id) {
  // The empty id marks an unused field, so it counts 0 without the error line below.
  if (res_id.empty()) return 0;
  if (const int32_t* v = status.currentReses.find(res_id)) return *v;
  engine::Log::Error("[Panel_Score.GetResCount] \"" + std::string(res_id) + "\" is not a held resource.");
  return 0;
}

// Sums count times value over up to three resources. With 10 of res_a at value_x 2 and 4 of res_b
// at value_y 3 the result is 20 + 12 = 32.
int32_t BuffScore::ProcessPoint(const GameStatus& status, const Data_Buff& buff) {
  int32_t total = IntMath::Mul(GetResCount(status, buff.res_a), buff.value_x);
  if (!buff.res_b.empty()) total = IntMath::Add(total, IntMath::Mul(GetResCount(status, buff.res_b), buff.value_y));
  if (!buff.res_c.empty()) total = IntMath::Add(total, IntMath::Mul(GetResCount(status, buff.res_c), buff.value_z));
  return total;
}

int32_t BuffScore::ProcessCombine(const GameStatus& status, const Data_Buff& buff) {
  // Complete sets in one pass: a resource listed m times is needed m times
  // per set, so it allows count / m sets; the listed resource that allows
  // the fewest decides. Same result as taking sets off a copy one by one.
  const DataText* listed[3] = {&buff.res_a, &buff.res_b, &buff.res_c};
  // The number of resources follows from res_c, not from the rule's name, so Combine2 and Combine3
  // share this code.
  int n = buff.res_c.empty() ? 2 : 3;
  int32_t sets = COMBINE_LIMIT;
  for (int i = 0; i < n; ++i) {
    int times = 0;
    bool seen = false;
    for (int j = 0; j < n; ++j) {
      if (*listed[j] == *listed[i]) {
        if (j < i) seen = true;
        ++times;
      }
    }
    // An earlier pass already counted this resource with all its repeats. Example: A, A, B with 5
    // of A and 3 of B allow 5 / 2 = 2 and 3 sets, so 2 sets count.
    if (seen) continue;
    int32_t count = GetResCount(status, *listed[i]);
    sets = std::min(sets, count <= 0 ? 0 : count / times);
  }
  return IntMath::Mul(sets, buff.value_x);
}

int32_t BuffScore::ProcessMoreThan(const GameStatus& status, const Data_Buff& buff) {
  // The comparison is strict: with value_x 5, holding 5 of res_a gives 0, and holding 6 pays
  // value_y for each unit of res_b.
  if (GetResCount(status, buff.res_a) > buff.value_x)
    return IntMath::Mul(GetResCount(status, buff.res_b), buff.value_y);
  return 0;
}

int32_t BuffScore::ProcessMinus(const GameStatus& status, const Data_Buff& buff) {
  // Below value_x the difference is negative: 2 held with value_x 5 and value_y 3 gives 3 * (2 -
  // 5) = -9.
  return IntMath::Mul(buff.value_y, IntMath::Sub(GetResCount(status, buff.res_a), buff.value_x));
}

int32_t BuffScore::ProcessOneMinus(const GameStatus& status, const Data_Buff& buff) {
  // The mirror of ProcessMinus: the same 2 held give 3 * (5 - 2) = 9, and 7 held give -6.
  return IntMath::Mul(buff.value_y, IntMath::Sub(buff.value_x, GetResCount(status, buff.res_a)));
}

// Runs callback only when the buff has exactly this rule; otherwise result is set to 0, so an
// earlier value in it does not survive a miss.
bool BuffScore::TryProcessResult(const Data_Buff& buff, Enum_RuleBuff ruleBuff,
                                 const std::function<int32_t(const Data_Buff&)>& callback, int32_t& result) {
  if (buff.rule == RuleName(ruleBuff)) {
    result = callback(buff);
    return true;
  }
  result = 0;
  return false;
}

int32_t BuffScore::GetProcessingResult(const GameStatus& status, const Datafile<Data_Buff>& buffs,
                                       const std::string& buff_id) {
  const Data_Buff* buff = buffs.Dict.find(buff_id);
  if (!buff) {
    engine::Log::Error("[Panel_Score.GetProcessingResult] no buff \"" + buff_id + "\".");
    return 0;
  }
  for (Enum_RuleBuff rule : kOrder) {
    if (buff->rule != RuleName(rule)) continue;
    switch (rule) {
      case Enum_RuleBuff::Point1:
      case Enum_RuleBuff::Point2:
      case Enum_RuleBuff::Point3: return ProcessPoint(status, *buff);
      case Enum_RuleBuff::Combine2:
      case Enum_RuleBuff::Combine3: return ProcessCombine(status, *buff);
      case Enum_RuleBuff::MoreThan: return ProcessMoreThan(status, *buff);
      case Enum_RuleBuff::Minus: return ProcessMinus(status, *buff);
      case Enum_RuleBuff::OneMinus: return ProcessOneMinus(status, *buff);
    }
  }
  // A rule text that matches none of kOrder scores 0 without a log line, unlike an unknown id
  // above.
  return 0;
}

BuffScore::Result BuffScore::CalScore(const GameStatus& status, const Datafile<Data_Buff>& buffs) {
  // Each term is a saturated 32-bit value; their sum is taken in 64 bits
  // (no list of buffs is long enough to leave them) and then clamped.
  int64_t total = status.attachedScore;
  // An id that stands in buffList twice is added twice.
  for (const std::string& id : status.buffList) total += GetProcessingResult(status, buffs, id);
  // A total of exactly MAX_SCORE is not over the maximum; 751 gives 750 with overMax set.
  if (total > MAX_SCORE) return {MAX_SCORE, true};
  if (total < 0) return {0, false};
  return {static_cast<int32_t>(total), false};
}

// CalScore reads neither of the two fields written here, so calling this again without another
// change gives the same result.
void BuffScore::UpdateScore(GameStatus& status, const Datafile<Data_Buff>& buffs) {
  Result result = CalScore(status, buffs);
  status.calScore = result.score;
  status.isOverMax = result.overMax;
}
