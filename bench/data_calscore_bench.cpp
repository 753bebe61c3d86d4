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

// The plain version: the rules' terms and the score's sum in bare int32_t.
int32_t PlainCount(const GameStatus& status, std::string_view res_id) {
  if (res_id.empty()) return 0;
  const int32_t* v = status.currentReses.find(res_id);
  return v ? *v : 0;
}
int32_t PlainTerm(const GameStatus& status, const Data_Buff& b) {
  if (b.rule == "Point1" || b.rule == "Point2" || b.rule == "Point3") {
    int32_t t = PlainCount(status, b.res_a) * b.value_x;
    if (!b.res_b.empty()) t += PlainCount(status, b.res_b) * b.value_y;
    if (!b.res_c.empty()) t += PlainCount(status, b.res_c) * b.value_z;
    return t;
  }
  if (b.rule == "Combine2" || b.rule == "Combine3") {
    const DataText* listed[3] = {&b.res_a, &b.res_b, &b.res_c};
    int n = b.res_c.empty() ? 2 : 3;
    int32_t sets = BuffScore::COMBINE_LIMIT;
    for (int i = 0; i < n; ++i) {
      int times = 0;
      bool seen = false;
      for (int j = 0; j < n; ++j)
        if (*listed[j] == *listed[i]) {
          if (j < i) seen = true;
          ++times;
        }
      if (seen) continue;
      int32_t count = PlainCount(status, *listed[i]);
      sets = std::min(sets, count <= 0 ? 0 : count / times);
    }
    return sets * b.value_x;
  }
  if (b.rule == "MoreThan") return PlainCount(status, b.res_a) > b.value_x ? PlainCount(status, b.res_b) * b.value_y : 0;
  if (b.rule == "Minus") return b.value_y * (PlainCount(status, b.res_a) - b.value_x);
  if (b.rule == "OneMinus") return b.value_y * (b.value_x - PlainCount(status, b.res_a));
  return 0;
}
BuffScore::Result PlainCalScore(const GameStatus& status, const Datafile<Data_Buff>& buffs) {
  int32_t total = status.attachedScore;
  for (const std::string& id : status.buffList)
    if (const Data_Buff* b = buffs.Dict.find(id)) total += PlainTerm(status, *b);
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
