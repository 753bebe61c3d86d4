// Resident memory per screen and over many runs: the game world on the
// manual clock, in a window when a display is there (Xvfb + Mesa llvmpipe
// in the figures) or headless, the window's size from MEMORY_BENCH_WINDOW
// ("540x960" by default, "1080x1920"). Each phase resets the process's peak
// (/proc/self/clear_refs) so its peak is its own:
//   boot        the harness with the game's data, layers and windows built;
//   game        the game screen opened on a run's first node, drawn 1 s;
//   run         a whole run played by the automatic player, a frame drawn
//               every 30 turns and the exam-ready window at rest at its end;
//   runs        MEMORY_BENCH_RUNS more runs (100 by default), each ending
//               with a drawn frame of the exam-ready window.
// At the end of each phase the app releases memory as its loop does when it
// rests (App::ReleaseMemory). MEMORY_BENCH_BEFORE=1 sets the caches as they
// were before they were bounded (an opening of the face per font size, text
// lines bounded by count only, every picture kept, nothing released), for
// figures side by side from one build.
// Counts of live objects (views and components), textures, cached pictures
// and text lines are taken after every run of the last phase; they must come
// back to the level of the first runs (the benchmark fails otherwise). RSS
// itself is only reported: it also holds what the allocator keeps.
//
// In a window the renderer is chosen as the program chooses it;
// EXAMYEAR_RENDERER=opengl or =software takes either path.
//   xvfb-run -a -s "-screen 0 1280x2000x24" build/release/bench/memory_bench
//   MEMORY_BENCH_WINDOW=1080x1920 xvfb-run -a -s "-screen 0 1280x2000x24" build/release/bench/memory_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/platform/AllocatorSetting.h"
#include "engine/scene/Object.h"
#include "game_bench_world.h"

namespace {

double StatusMB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::string key = field;
  key += ':';
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Counts {
  size_t objects = 0, textures = 0, onRenderer = 0, pictures = 0, picturesOnRenderer = 0, textLines = 0, fonts = 0;
  double textureMB = 0, pictureMB = 0, textMB = 0;
  static Counts Now() {
    Counts c;
    c.objects = engine::Object::LiveCount();
    const engine::Texture::Census t = engine::Texture::Live();
    c.textures = t.objects;
    c.onRenderer = t.onRenderer;
    c.textureMB = double(t.rendererBytes + t.waitingBytes) / (1 << 20);
    const engine::Assets::Census p = engine::Assets::Cached();
    c.pictures = p.pictures;
    c.picturesOnRenderer = p.onRenderer;
    c.pictureMB = double(p.bytes) / (1 << 20);
    c.textLines = engine::TextCache::Size();
    c.fonts = engine::Fonts::Count();
    c.textMB = double(engine::TextCache::Bytes()) / (1 << 20);
    return c;
  }
};

// At rest, as the program's loop does before it sleeps; the longest it took.
double g_releaseMs = 0;
bool g_before = false;  // MEMORY_BENCH_BEFORE: the caches as they were, for the side-by-side figures
void Rest(gamebench::World& w) {
  if (g_before) return;
  const auto t0 = std::chrono::steady_clock::now();
  w.h.GetApp().ReleaseMemory();
  g_releaseMs = std::max(g_releaseMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

void Report(benchmark::State& state, const std::string& phase, const Counts& c) {
  state.counters[phase + "_rss_MB"] = StatusMB("VmRSS");
  state.counters[phase + "_peak_MB"] = StatusMB("VmHWM");
  state.counters[phase + "_tex_MB"] = c.textureMB;
  std::printf("%-5s rss %6.1f MB  peak %6.1f MB | objects %6zu | textures %4zu (%4zu on the renderer, %6.1f MB) | "
              "pictures %3zu (%3zu drawn, %5.1f MB) | text lines %3zu (%5.1f MB) | fonts %zu\n",
              phase.c_str(), StatusMB("VmRSS"), StatusMB("VmHWM"), c.objects, c.textures, c.onRenderer, c.textureMB,
              c.pictures, c.picturesOnRenderer, c.pictureMB, c.textLines, c.textMB, c.fonts);
  std::fflush(stdout);
}

bool PlayRun(gamebench::World& w, uint32_t seed, int drawEvery, std::string& error) {
  Panel_Mode* panel = w.StartRun(seed);
  if (!panel) {
    error = "the game screen did not open a run";
    return false;
  }
  gamebench::Player p(w.h, panel);
  GameStatus& s = w.Status();
  int turns = 0;
  while (s.currentModeID != "end" && turns < 40000) {
    if (!p.Turn(s)) break;
    if (drawEvery > 0 && ++turns % drawEvery == 0) w.h.Step(0, true);
  }
  if (s.currentModeID != "end" || !w.ExamReadyShown()) {
    error = "the run did not reach the exam: node " + std::to_string(s.time_index) + " " + p.error;
    return false;
  }
  w.h.Advance(1.0f);
  w.h.Step(0, true);
  return true;
}

void BM_Memory(benchmark::State& state) {
  engine::AppConfig config;
  if (const char* size = std::getenv("MEMORY_BENCH_WINDOW"))
    std::sscanf(size, "%dx%d", &config.windowWidth, &config.windowHeight);
  const int runs = std::getenv("MEMORY_BENCH_RUNS") ? std::atoi(std::getenv("MEMORY_BENCH_RUNS")) : 100;
  engine::ApplyAllocatorSetting();  // the program's
  g_before = std::getenv("MEMORY_BENCH_BEFORE") && *std::getenv("MEMORY_BENCH_BEFORE");
  for (auto _ : state) {
    ResetPeak();
    gamebench::World w(config, true);
    if (!w.ok) {
      state.SkipWithError("the harness did not boot");
      return;
    }
    if (g_before) {
      // One opening a font size, text lines bounded by count only, every
      // picture kept, nothing given back at rest.
      engine::Fonts::SetOpeningsPerFace(1000);
      engine::TextCache::SetByteBudget(SIZE_MAX);
      engine::Assets::SetUnheldBudget(SIZE_MAX);
    }
    w.h.Step(0, true);
    const engine::App& app = w.h.GetApp();
    std::printf("window %dx%d, %s%s%s\n", config.windowWidth, config.windowHeight,
                app.Headless() ? "headless" : "in a window, renderer ",
                app.Headless() ? "" : engine::RendererChoice::Name(app.WindowRendererUsed()),
                g_before ? ", caches as before" : "");
    Rest(w);
    Report(state, "boot", Counts::Now());

    ResetPeak();
    Panel_Mode* panel = w.StartRun(1);
    if (!panel) {
      state.SkipWithError("the game screen did not open a run");
      return;
    }
    for (int i = 0; i < 60; ++i) w.h.Step(1.0f / 60, true);
    Rest(w);
    Report(state, "game", Counts::Now());

    ResetPeak();
    std::string error;
    if (!PlayRun(w, 2, 30, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    Rest(w);
    Report(state, "run", Counts::Now());

    ResetPeak();
    Counts high{}, last{};
    for (int k = 0; k < runs; ++k) {
      if (!PlayRun(w, uint32_t(100 + k), 0, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      Rest(w);
      last = Counts::Now();
      if (k < 10) {
        high.objects = std::max(high.objects, last.objects);
        high.textures = std::max(high.textures, last.textures - last.textLines);
        high.onRenderer = std::max(high.onRenderer, last.onRenderer - last.textLines);
        high.pictures = std::max(high.pictures, last.pictures);
      }
      if (k == 0 || (k + 1) % 25 == 0) {
        std::string phase = "r";
        phase += std::to_string(k + 1);
        Report(state, phase, last);
      }
    }
    state.counters["release_ms_max"] = g_releaseMs;
    state.counters["runs_rss_MB"] = StatusMB("VmRSS");
    state.counters["runs_peak_MB"] = StatusMB("VmHWM");
    // The same level as the first ten runs: nothing piles up run after run.
    // Text lines are counted apart: the text cache fills up to its bound.
    if (runs > 0 && (last.objects > high.objects || last.textures - last.textLines > high.textures ||
                     last.onRenderer - last.textLines > high.onRenderer || last.pictures > high.pictures ||
                     last.textLines > engine::TextCache::Capacity())) {
      char why[256];
      std::snprintf(why, sizeof why, "live counts grew over the runs: objects %zu/%zu textures %zu/%zu drawn %zu/%zu pictures %zu/%zu",
                    last.objects, high.objects, last.textures - last.textLines, high.textures,
                    last.onRenderer - last.textLines, high.onRenderer,
                    last.pictures, high.pictures);
      state.SkipWithError(why);
      return;
    }
  }
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
