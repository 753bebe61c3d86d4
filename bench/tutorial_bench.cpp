// The tutorial screen, one process, every figure against a drawn frame of
// the same screen at rest (App::Step with drawing, headless software
// renderer, 1080 x 1920). Each iteration opens the tutorial afresh and times
// the opening's own work (the move's call, which builds the screen, and the
// frame in which it opens: state, lists, panels, first deal); then, on node
// 1's table at rest (message closed, cards up, no tween), draws frames at
// rest, picks a card and draws every frame until the screen is at rest
// again (the flight, the vanish, the cards' and the score's turns), and
// finally jumps to the closing node and draws frames of the celebration
// (its particles at their steady count).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Particles.h"
#include "examyear/app/Boot.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/Settings.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/tutorial/Controller_Tutorial.h"
#include "examyear/tutorial/Mission_Tutorial.h"
#include "examyear/tutorial/ModeEndTuto.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
double Time(F&& f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool WindowUp() {
  WindowDirector* d = WindowDirector::Existing();
  if (!d) return false;
  for (auto& [name, w] : d->Children)
    if (WindowBase* b = w.Get(); b && b->GetView()->ActiveInHierarchy()) return true;
  return false;
}

engine::View* FindActive(engine::View* v, const std::string& name) {
  if (!v) return nullptr;
  if (v->Name() == name && v->ActiveInHierarchy()) return v;
  for (auto& c : v->Children())
    if (engine::View* f = FindActive(c.get(), name)) return f;
  return nullptr;
}

// Closes whatever message is up and steps until the screen is still: no
// window, touch taken, no tween. False when it never comes to rest.
bool Settle(engine::testing::Harness& h) {
  for (int i = 0; i < 600; ++i) {
    WindowDirector* d = WindowDirector::Existing();
    Window_Inform* inform = d ? d->Get<Window_Inform>() : nullptr;
    if (inform && inform->windowState && !Project::s()->NoTouch())
      if (engine::View* ok = FindActive(inform->GetView(), "ButtonOK")) h.Tap(ok);
    if (!WindowUp() && !Project::s()->NoTouch() && engine::Tweens::ActiveCount() == 0) return true;
    h.Step();
  }
  return false;
}

void TapAt(engine::testing::Harness& h, engine::View* target, std::vector<double>& frames) {
  engine::Vec3 c[4];
  target->WorldCorners(c);
  engine::Vec2 centre = (c[0].XY() + c[2].XY()) * 0.5f;
  engine::Input::InjectPointerMove(centre);
  engine::Input::InjectPointerDown(centre);
  frames.push_back(Time([&] { h.Step(1.0f / 60.0f, true); }));
  engine::Input::InjectPointerUp(centre);
  frames.push_back(Time([&] { h.Step(1.0f / 60.0f, true); }));
}

void BM_TutorialScreen(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::testing::Harness h;
  if (!h.Boot()) {
    state.SkipWithError("the harness did not boot");
    return;
  }
  Settings::Reload();
  RegisterGameLayouts();
  if (!CreateGameRoot(h.Root(), {.save = false, .audio = false})) {
    state.SkipWithError("start-up failed");
    return;
  }
  std::vector<double> rest, pick, celebration, opening;
  uint32_t seed = 40;
  for (auto _ : state) {
    engine::Random::Seed(seed++);
    // The opening: the move's call, then the frame in which the screen opens.
    Mission_Tutorial* screen = nullptr;
    double open = Time([&] { screen = MissionDirector::s()->Goto<Mission_Tutorial>(); });
    if (!screen) {
      state.SkipWithError("the tutorial screen did not open");
      return;
    }
    Controller_Tutorial* con = screen->Con();
    for (int i = 0; i < 60 && con->m_tutorialStatus.time_index != 1; ++i) {
      double ms = Time([&] { h.Step(); });
      if (con->m_tutorialStatus.time_index == 1) open += ms;
    }
    opening.push_back(open);
    if (!Settle(h)) {
      state.SkipWithError("node 1 never came to rest");
      return;
    }
    for (int i = 0; i < 10; ++i) rest.push_back(Time([&] { h.Step(1.0f / 60.0f, true); }));

    // A pick in flight, until the screen is still again.
    auto* modes = static_cast<Panel_Mode*>(con->ref_panelMode.Get());
    ModeBase* mode = modes->GetMode("tutorial");
    TapAt(h, mode->PropCard(0)->ref_raycast.Get(), pick);
    for (int i = 0; i < 240; ++i) {
      pick.push_back(Time([&] { h.Step(1.0f / 60.0f, true); }));
      if (!Project::s()->NoTouch() && engine::Tweens::ActiveCount() == 0) break;
    }

    // The celebration at its steady count.
    con->m_tutorialStatus.time_index = 5;
    mode->NextTimeNode();
    if (!Settle(h) && WindowUp()) {
      state.SkipWithError("the closing node's message did not close");
      return;
    }
    auto* end = static_cast<ModeEndTuto*>(modes->GetMode("endtuto"));
    for (int i = 0; i < 120; ++i) h.Step();
    for (int i = 0; i < 20; ++i) celebration.push_back(Time([&] { h.Step(1.0f / 60.0f, true); }));
    state.counters["particles"] = double(end->ref_particle.Get()->Count());
  }
  const double r = Median(rest);
  // The first opening builds caches (fonts, textures); the later ones are
  // what a player meets again.
  std::vector<double> later(opening.begin() + (opening.size() > 1 ? 1 : 0), opening.end());
  state.counters["rest_median_ms"] = r;
  state.counters["pick_median_ms"] = Median(pick);
  state.counters["pick_ratio"] = r > 0 ? Median(pick) / r : 0;
  state.counters["celebration_median_ms"] = Median(celebration);
  state.counters["celebration_ratio"] = r > 0 ? Median(celebration) / r : 0;
  state.counters["first_open_ms"] = opening.empty() ? 0 : opening.front();
  state.counters["second_open_median_ms"] = Median(later);
  state.counters["second_open_ratio"] = r > 0 ? Median(later) / r : 0;
}
BENCHMARK(BM_TutorialScreen)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
