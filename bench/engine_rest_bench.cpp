// The game screen at rest, headless (software renderer, 1080 x 1920, the
// manual clock): what the real-clock loop does with a still screen
// (App::StepIfChanged: the frame run and its drawing recorded, nothing
// presented, then IdleTime says how long it may sleep) against what it did
// before (App::Step drawing and presenting every frame). Both in one process,
// interleaved, 60 frames of each per iteration.
//
// The idle CPU in a window is measured on the program itself (see
// docs/BENCHMARKS.md, "Quiet at rest"): bench/rest_cpu.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/app/App.h"
#include "game_bench_world.h"

namespace {

using Clock = std::chrono::steady_clock;

using gamebench::Median;

void BM_GameScreenAtRest(benchmark::State& state) {
  gamebench::World w;
  if (!w.ok || !w.StartRun(7)) {
    state.SkipWithError("the game screen did not open a run");
    return;
  }
  engine::App& app = *engine::App::Current();
  // Settle: the first node's message window grows in, the cards turn up.
  for (int i = 0; i < 300; ++i) app.StepIfChanged(1.0f / 60.0f);
  std::vector<double> still, drawn;
  int presented = 0, steps = 0;
  double idle = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      auto t0 = Clock::now();
      presented += app.StepIfChanged(1.0f / 60.0f) ? 1 : 0;
      still.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      ++steps;
    }
    idle = app.IdleTime();
    for (int i = 0; i < 60; ++i) {
      auto t0 = Clock::now();
      app.Step(1.0f / 60.0f, true);
      drawn.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    app.StepIfChanged(1.0f / 60.0f);  // the frame after a drawn one is recorded afresh
  }
  const double s = Median(still), d = Median(drawn);
  state.counters["still_frame_ms"] = s;
  state.counters["drawn_frame_ms"] = d;
  state.counters["still_per_drawn"] = d > 0 ? s / d : 0;
  state.counters["presented_at_rest"] = presented;
  state.counters["steps_at_rest"] = steps;
  state.counters["idle_s"] = std::isinf(idle) ? -1 : idle;  // -1: until an event
  // Frames a second the loop runs at rest: at most 1 / idle (10 while a
  // condition waits), the figure that sets its CPU use.
  const double perSecond = std::isinf(idle) ? 2 : std::min(60.0, 1 / std::max(idle, 1.0 / 60));
  state.counters["cpu_share_at_rest"] = perSecond * s / 1000;
  state.counters["cpu_share_drawing_every_frame"] = 60 * d / 1000;
}
BENCHMARK(BM_GameScreenAtRest)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
