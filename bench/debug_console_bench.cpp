// The debug console's cost: a frame of the game screen (a Normal table at
// rest, update and draw, headless software renderer, 1080 x 1920) with the
// console open on its resource page against the same frame with it closed.
// Both kinds of frame come from one process, interleaved in blocks of five,
// so machine load falls on both alike; the medians of the main thread's CPU
// time per frame and their ratio are the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "examyear/debug/DOG.h"
#include "examyear/debug/DebugConsole.h"
#include "examyear/debug/ImGuiOverlay.h"
#include "game_bench_world.h"

namespace {

// The main thread's CPU time in milliseconds: the frame runs on it, and a
// loaded machine lengthens the wall clock of both kinds of frame unevenly.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ConsoleOpenVsClosed(benchmark::State& state) {
  gamebench::World w;  // reloads the settings: the switch is set after it
  if (!w.ok || !w.StartRun(7)) {
    state.SkipWithError("no game screen");
    return;
  }
  Settings::Set(DebugConsole::EDITOR_SETTING, true);
  DebugConsole* console = InstallDebugConsole(w.h.GetApp(), *w.root);
  w.h.Advance(1.0f);  // the table dealt and turned up
  std::vector<double> closed, open;
  auto frames = [&](std::vector<double>& into) {
    for (int i = 0; i < 5; ++i) {
      const double t0 = ThreadMs();
      w.h.GetApp().Step(1.0f / 60, true);
      into.push_back(ThreadMs() - t0);
    }
  };
  for (auto _ : state) {
    DOG::IsDebug(false);
    frames(closed);
    DOG::IsDebug(true);
    DOG::Selected("Res");
    frames(open);
  }
  DOG::IsDebug(false);
  const double c = Median(closed), o = Median(open);
  state.counters["closed_ms"] = c;
  state.counters["open_ms"] = o;
  state.counters["open_over_closed"] = c > 0 ? o / c : 0;
  state.counters["imgui_frames"] = console->Overlay() ? console->Overlay()->Frames() : 0;
  Settings::Reload();
}
BENCHMARK(BM_ConsoleOpenVsClosed)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
