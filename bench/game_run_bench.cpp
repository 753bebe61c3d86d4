// A whole run, headless on the manual clock and not drawn: from the first
// time node until the End node's mode takes over, played by the automatic
// player through taps on the real game screen. Each iteration is one run
// with its own seed; the game screen's opening (building the screen and the
// first node's set-up) is left out of the time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/time/Time.h"
#include "examyear/run/BuffScore.h"
#include "game_bench_world.h"

namespace {

void BM_GameRun(benchmark::State& state) {
  gamebench::World w;
  if (!w.ok) {
    state.SkipWithError("the harness did not boot");
    return;
  }
  GameStatus& s = w.Status();
  uint32_t seed = 1;
  double frames = 0, taps = 0, picks = 0, gameSeconds = 0, score = 0, openMs = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto open0 = std::chrono::steady_clock::now();
    Panel_Mode* panel = w.StartRun(seed++);
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - open0).count();
    if (!panel) {
      state.SkipWithError("the game screen did not open a run");
      return;
    }
    gamebench::Player p(w.h, panel);
    const uint64_t frame0 = engine::Time::FrameCount();
    const double t0 = engine::Time::Now();
    state.ResumeTiming();

    int turns = 0;
    while (s.currentModeID != "end" && turns++ < 40000)
      if (!p.Turn(s)) break;

    state.PauseTiming();
    if (s.currentModeID != "end" || s.time_index != 40 || !w.ExamReadyShown()) {
      state.SkipWithError(("the run did not reach the exam: node " + std::to_string(s.time_index) + ", mode " +
                           s.currentModeID + (p.error.empty() ? "" : ", " + p.error))
                              .c_str());
      return;
    }
    const int expected = BuffScore::CalScore(s, GameData::GetData<Data_Buff>()).score;
    if (s.calScore <= 0 || s.calScore != expected || s.buffList.empty()) {
      state.SkipWithError(("score not sane: " + std::to_string(s.calScore) + " against " + std::to_string(expected))
                              .c_str());
      return;
    }
    frames += double(engine::Time::FrameCount() - frame0);
    gameSeconds += engine::Time::Now() - t0;
    taps += p.taps;
    picks += p.cardTaps;
    score += s.calScore;
    ++runs;
    state.ResumeTiming();
  }
  if (runs > 0) {
    state.counters["frames_per_run"] = frames / runs;
    state.counters["game_s_per_run"] = gameSeconds / runs;
    state.counters["taps_per_run"] = taps / runs;
    state.counters["picks_per_run"] = picks / runs;
    state.counters["score"] = score / runs;
    state.counters["open_ms"] = openMs / runs;  // the screen's opening, not timed
    state.counters["runs_per_s"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_GameRun)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
