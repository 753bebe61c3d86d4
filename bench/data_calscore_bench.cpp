// CalScore on a heavy run: 100 held buffs, a third of them combine buffs,
// every resource count at 1000 (so every combine buff counts the full 1000
// sets).
#include <benchmark/benchmark.h>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/run/BuffScore.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/GameStatus.h"

namespace {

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
  for (auto _ : state) benchmark::DoNotOptimize(BuffScore::CalScore(status, buffs).score);
}
BENCHMARK(BM_CalScoreHeavyRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
