// CalScore on a heavy run: 100 held buffs, a third of them combine buffs,
// every resource count at 1000 (so every combine buff counts the full 1000
// sets). Beside it, the same run scored by a copy of the plain version that
// came before the saturating arithmetic (32-bit products and sums that wrap
// on overflow; no input here overflows), so the cost of saturating shows side
// by side in one run (target: at most 1.2 times).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/run/BuffScore.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/GameStatus.h"

namespace {

// The plain version: the same code as BuffScore's with bare int32_t
// products, sums and differences in place of IntMath's saturating ones.
int32_t PlainCount(const GameStatus& status, std::string_view res_id) { return BuffScore::GetResCount(status, res_id); }
int32_t PlainPoint(const GameStatus& status, const Data_Buff& buff) {
  int32_t total = PlainCount(status, buff.res_a) * buff.value_x;
  if (!buff.res_b.empty()) total += PlainCount(status, buff.res_b) * buff.value_y;
  if (!buff.res_c.empty()) total += PlainCount(status, buff.res_c) * buff.value_z;
  return total;
}
int32_t PlainCombine(const GameStatus& status, const Data_Buff& buff) {
  const DataText* listed[3] = {&buff.res_a, &buff.res_b, &buff.res_c};
  int n = buff.res_c.empty() ? 2 : 3;
  int32_t sets = BuffScore::COMBINE_LIMIT;
  for (int i = 0; i < n; ++i) {
    int times = 0;
    bool seen = false;
    for (int j = 0; j < n; ++j) {
      if (*listed[j] == *listed[i]) {
        if (j < i) seen = true;
        ++times;
      }
    }
    if (seen) continue;
    int32_t count = PlainCount(status, *listed[i]);
    sets = std::min(sets, count <= 0 ? 0 : count / times);
  }
  return sets * buff.value_x;
}
int32_t PlainTerm(const GameStatus& status, const Datafile<Data_Buff>& buffs, const std::string& buff_id) {
  const Data_Buff* buff = buffs.Dict.find(buff_id);
  if (!buff) return 0;
  for (Enum_RuleBuff rule : {Enum_RuleBuff::Point1, Enum_RuleBuff::Point2, Enum_RuleBuff::Point3,
                             Enum_RuleBuff::Combine2, Enum_RuleBuff::Combine3, Enum_RuleBuff::MoreThan,
                             Enum_RuleBuff::Minus, Enum_RuleBuff::OneMinus}) {
    if (buff->rule != BuffScore::RuleName(rule)) continue;
    switch (rule) {
      case Enum_RuleBuff::Point1:
      case Enum_RuleBuff::Point2:
      case Enum_RuleBuff::Point3: return PlainPoint(status, *buff);
      case Enum_RuleBuff::Combine2:
      case Enum_RuleBuff::Combine3: return PlainCombine(status, *buff);
      case Enum_RuleBuff::MoreThan:
        return PlainCount(status, buff->res_a) > buff->value_x ? PlainCount(status, buff->res_b) * buff->value_y : 0;
      case Enum_RuleBuff::Minus: return buff->value_y * (PlainCount(status, buff->res_a) - buff->value_x);
      case Enum_RuleBuff::OneMinus: return buff->value_y * (buff->value_x - PlainCount(status, buff->res_a));
    }
  }
  return 0;
}
BuffScore::Result PlainCalScore(const GameStatus& status, const Datafile<Data_Buff>& buffs) {
  int32_t total = status.attachedScore;
  for (const std::string& id : status.buffList) total += PlainTerm(status, buffs, id);
  if (total > BuffScore::MAX_SCORE) return {BuffScore::MAX_SCORE, true};
  if (total < 0) return {0, false};
  return {total, false};
}

template <bool kSaturating>
void BM_CalScoreHeavyRun(benchmark::State& state) {
  Datafile<Data_Buff> buffs("data_buff");
  GameStatus status;
  for (int r = 1; r <= 9; ++r) status.currentReses.insert_or_assign(GameMethod::Pad4("Res_", r), 1000);
  for (int i = 0; i < 100; ++i) {
    Data_Buff b;
    auto res = [&](int k) { return GameMethod::Pad4("Res_", (i + k) % 9 + 1); };
    switch (i % 3) {
      case 0:
        b.rule = i % 2 ? "Combine3" : "Combine2";
        b.res_a = res(0);
        b.res_b = res(1);
        b.res_c = i % 2 ? res(2) : "";
        break;
      case 1:
        b.rule = "Point2";
        b.res_a = res(0);
        b.res_b = res(3);
        break;
      default:
        b.rule = "MoreThan";
        b.res_a = res(0);
        b.res_b = res(4);
        b.value_x = 3;
        break;
    }
    b.value_x = b.value_x ? b.value_x : 1;
    b.value_y = 1;
    std::string id = "B_" + std::to_string(i);
    buffs.Dict.insert(id, b);
    status.buffList.push_back(id);
  }
  if (PlainCalScore(status, buffs).score != BuffScore::CalScore(status, buffs).score) {
    state.SkipWithError("the plain and the saturating score differ");
    return;
  }
  for (auto _ : state) {
    if constexpr (kSaturating)
      benchmark::DoNotOptimize(BuffScore::CalScore(status, buffs).score);
    else
      benchmark::DoNotOptimize(PlainCalScore(status, buffs).score);
  }
}
void BM_CalScoreHeavyRun_Saturating(benchmark::State& state) { BM_CalScoreHeavyRun<true>(state); }
void BM_CalScoreHeavyRun_Plain(benchmark::State& state) { BM_CalScoreHeavyRun<false>(state); }
BENCHMARK(BM_CalScoreHeavyRun_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalScoreHeavyRun_Saturating)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
