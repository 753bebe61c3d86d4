// The game screen on SDL's software renderer at 540 x 960, drawn the way the
// program draws on the real clock: App::StepIfChanged (each frame recorded,
// only a frame that changed drawn and presented). Frames are stepped on the
// manual clock at 1/60 s, so both builds of a side-by-side run draw the same
// frames; each frame's figures are the wall time of its whole StepIfChanged
// and the main thread's CPU time in it (on a shared machine the wall time
// also holds the waits for a core; the CPU time is the frame's own work).
//
// - BM_SoftReveal: the game screen opened with a darkened move (the cover
//   fades in, the screen is built behind it, the cover fades out): every
//   frame of the first 1.2 s.
// - BM_SoftPick: on the Normal table at rest, a tap on a card and every frame
//   until the screen is still again (the award flight, the card's vanish,
//   the score digits turning, the next deal after a node's last pick).
//
// Headless by default: the dummy video driver and the software renderer
// drawing into a 540 x 960 target (a window-size event, as a resized window
// gives). With SOFTGL_BENCH_WINDOW=1 and a display, a real 540 x 960 window
// with the software renderer (SDL_RENDER_DRIVER=software), presented through
// the window surface, e.g. under Xvfb:
//   Xvfb :97 -screen 0 1280x2000x24 & DISPLAY=:97 SOFTGL_BENCH_WINDOW=1 build/release/bench/game_softgl_bench
// SOFTGL_BENCH_DRIVER=opengl (with a window) measures the accelerated path
// (Mesa's llvmpipe under Xvfb) the same way. SOFTGL_BENCH_SIZE=1080x1920
// draws at another size (headless or in a window).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "examyear/shell/Backdrop.h"
#include "game_bench_world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

using gamebench::Median;
using gamebench::Quantile;

struct SoftWorld {
  engine::App app;
  ScriptedAdProvider* net = nullptr;
  bool ok = false;
  bool window = false;

  SoftWorld() {
    engine::Log::SetQuiet(true);
    const char* w = std::getenv("SOFTGL_BENCH_WINDOW");
    window = w && *w == '1' && std::getenv("DISPLAY");
    const char* driver = std::getenv("SOFTGL_BENCH_DRIVER");  // e.g. opengl, for the accelerated path beside it
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver && *driver ? driver : "software");
    engine::AppConfig c;
    c.headless = !window;
    c.manualClock = true;
    c.windowWidth = 540;
    c.windowHeight = 960;
    if (const char* size = std::getenv("SOFTGL_BENCH_SIZE")) {
      int sw = 0, sh = 0;
      if (std::sscanf(size, "%dx%d", &sw, &sh) == 2 && sw > 0 && sh > 0) c.windowWidth = sw, c.windowHeight = sh;
    }
    if (!app.Init(c)) return;
    if (!window) engine::testing::PushWindowSize(c.windowWidth, c.windowHeight);
    app.Step(kStep, false);
    Settings::Reload();
    RegisterGameLayouts();
    CreateGameRoot(app.GetScene().Root(), {.save = false, .audio = false});
    app.SetBackdrop(&Backdrop::Draw);  // as the program's start-up sets it
    AdDirector::SetProviderFactory([this](AdDirector&) {
      auto p = std::make_unique<ScriptedAdProvider>();
      net = p.get();
      return p;
    });
    ok = true;
  }
  ~SoftWorld() { AdDirector::SetProviderFactory(nullptr); }

  std::vector<double> cpu;  // every frame's main-thread CPU time, ms
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  }
  double Frame() {
    const double c0 = ThreadCpuMs();
    auto t0 = Clock::now();
    app.StepIfChanged(kStep);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    cpu.push_back(ThreadCpuMs() - c0);
    return ms;
  }
  // A tap at the view's centre: two frames, their times added to `frames`.
  void Tap(engine::View* v, std::vector<double>* frames = nullptr) {
    engine::Vec3 c[4];
    v->WorldCorners(c);
    const engine::Vec2 centre = (c[0].XY() + c[2].XY()) * 0.5f;
    engine::Input::InjectPointerMove(centre);
    engine::Input::InjectPointerDown(centre);
    const double down = Frame();
    engine::Input::InjectPointerUp(centre);
    const double up = Frame();
    if (frames) frames->insert(frames->end(), {down, up});
  }
  // The game screen opened afresh, darkened; the frames of the first `seconds`.
  Panel_Mode* Open(uint32_t seed, float seconds, std::vector<double>* frames) {
    engine::Random::Seed(seed);
    GameData::Status().Clear();
    Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
    if (!game) return nullptr;
    game->ResetGame();
    for (int i = 0; i < int(seconds / kStep); ++i) {
      const double ms = Frame();
      if (frames) frames->push_back(ms);
    }
    if (MissionDirector::CurrentScreen() != game) return nullptr;
    engine::View* v = game->GetView()->Find("Panel_Mode");
    return v ? v->GetComponent<Panel_Mode>() : nullptr;
  }
};

using gamebench::AnyWindowUp;
using gamebench::Shown;
size_t EndlessTweens() {
  WindowDirector* d = WindowDirector::Existing();
  Window_MessageCard* card = d ? d->Get<Window_MessageCard>() : nullptr;
  return card && engine::Tweens::IsTweening(card->ref_backLight.Get()) ? 1 : 0;
}
bool TweensStill() { return engine::Tweens::ActiveCount() <= EndlessTweens(); }

// A face-up card of the Normal table at rest, or -1.
int RestingNormalCard(Panel_Mode* panel) {
  GameStatus& s = GameData::Status();
  if (s.currentModeID != "normal" || Project::s()->NoTouch() || AnyWindowUp() || !TweensStill()) return -1;
  ModeBase* mode = panel->GetMode("normal");
  if (!mode || mode->NodeEnding()) return -1;
  int pick = -1;
  for (int i = 0; i < mode->SlotCount(); ++i) {
    if (!mode->HasCard(i)) continue;
    if (mode->PropCard(i)->IsBack()) return -1;
    pick = i;
  }
  return pick;
}

// Plays on (windows answered, other modes' cards taken) until a Normal table
// is at rest; false when none comes.
bool PlayToNormal(SoftWorld& w, Panel_Mode* panel, int& slot) {
  for (int frames = 0; frames < 20000; ++frames) {
    if ((slot = RestingNormalCard(panel)) >= 0) return true;
    GameStatus& s = GameData::Status();
    if (s.currentModeID == "end") return false;
    if (Project::s()->NoTouch() || !TweensStill()) {
      w.Frame();
      continue;
    }
    engine::View* button = nullptr;
    if (auto* m = Shown<Window_MessageCard>()) button = gamebench::FindNamed(m->GetView(), "ButtonOK");
    else if (auto* t = Shown<Window_TaskPlan>()) button = t->GetView()->Find("Content/Panel/Task0/ButtonTake");
    else if (auto* i = Shown<Window_Inform>()) button = gamebench::FindNamed(i->GetView(), "ButtonOK");
    else if (!AnyWindowUp()) {
      ModeBase* mode = panel->GetMode(s.currentModeID);
      if (s.currentModeID == "random") {
        auto* random = static_cast<ModeRandom*>(mode);
        if (!random->isRolling && !mode->NodeEnding()) button = random->GetView()->Find("ButtonArea/ButtonRoll");
      } else if (mode && s.currentModeID != "normal") {
        for (int i = 0; i < mode->SlotCount() && !button; ++i)
          if (mode->HasCard(i)) button = mode->PropCard(i)->ref_raycast.Get();
      }
    }
    if (button && button->ActiveInHierarchy()) w.Tap(button);
    else w.Frame();
  }
  return false;
}

void Report(benchmark::State& state, const std::vector<double>& frames, const std::vector<double>& cpu) {
  state.counters["cpu_median_ms"] = Median(cpu);
  state.counters["cpu_p90_ms"] = Quantile(cpu, 0.9);
  const auto cpuOver = std::count_if(cpu.begin(), cpu.end(), [](double ms) { return ms > kBudgetMs; });
  state.counters["cpu_over_16.7ms_pct"] = cpu.empty() ? 0 : 100.0 * double(cpuOver) / double(cpu.size());
  state.counters["median_ms"] = Median(frames);
  state.counters["p90_ms"] = Quantile(frames, 0.9);
  state.counters["worst_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
  const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > kBudgetMs; });
  state.counters["over_16.7ms_pct"] = frames.empty() ? 0 : 100.0 * double(over) / double(frames.size());
  state.counters["frames"] = double(frames.size());
}

void BM_SoftReveal(benchmark::State& state) {
  SoftWorld w;
  if (!w.ok) {
    state.SkipWithError("the app did not start");
    return;
  }
  std::vector<double> frames, cpu;
  uint32_t seed = 100;
  for (auto _ : state) {
    w.cpu.clear();
    if (!w.Open(seed++, 1.2f, &frames)) {
      state.SkipWithError("the game screen did not open");
      return;
    }
    cpu.insert(cpu.end(), w.cpu.begin(), w.cpu.end());
  }
  Report(state, frames, cpu);
}
BENCHMARK(BM_SoftReveal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SoftPick(benchmark::State& state) {
  SoftWorld w;
  if (!w.ok) {
    state.SkipWithError("the app did not start");
    return;
  }
  uint32_t seed = 100;
  Panel_Mode* panel = w.Open(seed++, 1.2f, nullptr);
  if (!panel) {
    state.SkipWithError("the game screen did not open");
    return;
  }
  std::vector<double> frames, cpu;
  for (auto _ : state) {
    int slot = -1;
    while (!PlayToNormal(w, panel, slot)) {
      panel = w.Open(seed++, 1.2f, nullptr);
      if (!panel) {
        state.SkipWithError("the game screen did not open");
        return;
      }
    }
    w.cpu.clear();
    w.Tap(panel->GetMode("normal")->PropCard(slot)->ref_raycast.Get(), &frames);
    if (!Project::s()->NoTouch()) {
      state.SkipWithError("the tap on a card did not start a pick");
      return;
    }
    for (int i = 0; i < 240; ++i) {
      frames.push_back(w.Frame());
      if (AnyWindowUp() || (!Project::s()->NoTouch() && TweensStill())) break;
    }
    cpu.insert(cpu.end(), w.cpu.begin(), w.cpu.end());
  }
  Report(state, frames, cpu);
}
BENCHMARK(BM_SoftPick)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
