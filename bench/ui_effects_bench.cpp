// The effect gallery's frame (12 wobbling images, 12 frame animations, 6
// bent labels, 6 spinning pictures, 2 under the heat haze), updated and
// drawn at 1080 x 1920 on the headless software renderer, against the same
// screen with the effects paused (standing still, drawn the same way).
// BM_GalleryAgainstPaused alternates the two frame by frame in one run and
// reports the medians and their ratio; the target is at most 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "examyear/debug/EffectGallery.h"

using namespace engine;

namespace {

struct World {
  App app;
  EffectGallery* gallery = nullptr;
  bool Init() {
    Log::SetQuiet(true);
    AppConfig cfg;
    cfg.headless = true;
    if (!app.Init(cfg)) return false;
    gallery = EffectGallery::Build(app.GetScene().Root());
    // Every picture rasterised and on the renderer before timing.
    for (int k = 0; k < 30; ++k) app.Step(1.0f / 60, true);
    return true;
  }
};

double Median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void Frames(benchmark::State& state, bool paused) {
  World w;
  if (!w.Init()) {
    state.SkipWithError("app init failed");
    return;
  }
  w.gallery->SetEffectsPaused(paused);
  for (auto _ : state) w.app.Step(1.0f / 60, true);
}

void BM_GalleryFrame(benchmark::State& state) { Frames(state, false); }
void BM_GalleryFramePaused(benchmark::State& state) { Frames(state, true); }

void BM_GalleryAgainstPaused(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  World w;
  if (!w.Init()) {
    state.SkipWithError("app init failed");
    return;
  }
  std::vector<double> moving, still;
  for (auto _ : state) {
    w.gallery->SetEffectsPaused(false);
    auto t0 = Clock::now();
    w.app.Step(1.0f / 60, true);
    auto t1 = Clock::now();
    w.gallery->SetEffectsPaused(true);
    auto t2 = Clock::now();
    w.app.Step(1.0f / 60, true);
    auto t3 = Clock::now();
    moving.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    still.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
  }
  const double m = Median(moving), s = Median(still);
  state.counters["effects_ms"] = m;
  state.counters["paused_ms"] = s;
  state.counters["ratio"] = m / s;
}

}  // namespace

BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GalleryFramePaused)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GalleryAgainstPaused)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK_MAIN();
