// A resize of the game screen beside an ordinary frame, in one process: the
// game screen at rest (a run started, the node's notice gone), drawn
// headless. A resize is the window-size event (the scaler fitted again, the
// pictures rasterised again at the new scale, text laid out and rasterised
// with the new scale's fonts) and the first frame drawn after it, which is
// whole (each picture shows its old raster at the new size until the
// workers have drawn it again). Also counted, not timed: the frames until
// every picture is sharp again at the new scale. Every resize
// goes to a scale not seen before (no font or text cache helps), alternating
// a little below and above the design size. Target: at most 3 ordinary
// frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/assets/Assets.h"
#include "engine/render/UIScaler.h"
#include "engine/testing/Harness.h"
#include "game_bench_world.h"

namespace {
gamebench::World& TheWorld() {
  static gamebench::World* w = [] {
    auto* world = new gamebench::World();
    if (world->ok && world->StartRun(11)) {
      world->h.Advance(4.0f);  // the node's notice has slid away
      WindowDirector::s()->CloseAll();
      world->h.Advance(0.5f);
    }
    return world;
  }();
  return *w;
}

using engine::testing::PushWindowSize;

void BM_GameScreenFrame(benchmark::State& state) {
  gamebench::World& w = TheWorld();
  if (!w.ok) {
    state.SkipWithError("no game screen");
    return;
  }
  PushWindowSize(1080, 1920);
  w.h.Step(1.0f / 60, true);
  for (auto _ : state) w.h.Step(1.0f / 60, true);
}
BENCHMARK(BM_GameScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_GameScreenResize(benchmark::State& state) {
  gamebench::World& w = TheWorld();
  if (!w.ok) {
    state.SkipWithError("no game screen");
    return;
  }
  static int step = 0;
  double eventMs = 0, drawMs = 0, sharpFrames = 0;
  for (auto _ : state) {
    // 1080 x 1920 give or take a few pixels, never the same twice.
    ++step;
    const int width = 1080 + (step % 2 ? -1 : 1) * (2 + step);
    PushWindowSize(width, width * 16 / 9);
    const auto t0 = std::chrono::steady_clock::now();
    w.h.Step(1.0f / 60, false);
    const auto t1 = std::chrono::steady_clock::now();
    w.h.Step(1.0f / 60, true);
    const auto t2 = std::chrono::steady_clock::now();
    eventMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.PauseTiming();
    int frames = 1;
    for (; engine::Assets::SwapRasterised(false) > 0 && frames < 600; ++frames) w.h.Step(1.0f / 60, true);
    sharpFrames += frames;
    state.ResumeTiming();
  }
  state.counters["frames_until_sharp"] = sharpFrames / double(state.iterations());
  state.counters["event_ms"] = eventMs / double(state.iterations());
  state.counters["draw_ms"] = drawMs / double(state.iterations());
  state.counters["ppu"] = engine::UIScaler::Main().PixelsPerUnit();
}
BENCHMARK(BM_GameScreenResize)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_GameScreenFrameAgain(benchmark::State& state) { BM_GameScreenFrame(state); }
BENCHMARK(BM_GameScreenFrameAgain)->Unit(benchmark::kMillisecond)->Iterations(120);
}  // namespace

BENCHMARK_MAIN();
