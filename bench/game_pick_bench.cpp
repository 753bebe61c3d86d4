// A frame of the game screen in the middle of a pick against a frame of the
// same screen at rest: App::Step with drawing, headless software renderer,
// 1080 x 1920. One process, both kinds interleaved: each iteration draws
// frames of the Normal table at rest (the cards face up, touch taken, no
// tween running), then picks a card and draws every frame until the screen
// is at rest again (touch taken, no tween running but the hidden card
// window's endless glow): the award flight, the card's vanish, the score digits
// turning and the change label, and after the node's last pick the table
// cleared and the next deal's cards turning up. Between iterations the
// automatic player plays, undrawn, until the next Normal table is at rest
// (a new run when one reaches the exam).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game_bench_world.h"

namespace {

using Clock = std::chrono::steady_clock;

using gamebench::Median;
using gamebench::Quantile;

bool NoWindowUp(gamebench::Player& p) { return !p.AnyWindowUp(); }

// Tweens that never end: the card window's glow keeps turning while the
// window is hidden, once the window has been built.
size_t EndlessTweens() {
  WindowDirector* d = WindowDirector::Existing();
  Window_MessageCard* card = d ? d->Get<Window_MessageCard>() : nullptr;
  return card && engine::Tweens::IsTweening(card->ref_backLight.Get()) ? 1 : 0;
}
bool TweensStill() { return engine::Tweens::ActiveCount() <= EndlessTweens(); }

// The Normal table at rest: the current mode, touch taken, no window, every
// dealt card face up and no tween running.
bool NormalAtRest(gamebench::World& w, gamebench::Player& p) {
  GameStatus& s = w.Status();
  if (s.currentModeID != "normal" || Project::s()->NoTouch() || !NoWindowUp(p)) return false;
  if (!TweensStill()) return false;
  ModeBase* mode = p.panel->GetMode("normal");
  if (!mode || mode->NodeEnding()) return false;
  bool any = false;
  for (int i = 0; i < mode->SlotCount(); ++i) {
    if (!mode->HasCard(i)) continue;
    if (mode->PropCard(i)->IsBack()) return false;
    any = true;
  }
  return any;
}

double StepDrawn(engine::testing::Harness& h) {
  auto t0 = Clock::now();
  h.Step(1.0f / 60.0f, true);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_GamePickVsRest(benchmark::State& state) {
  constexpr int kRestFrames = 10;
  constexpr int kMaxPickFrames = 240;  // 4 s: a pick settles well before
  gamebench::World w;
  if (!w.ok) {
    state.SkipWithError("the harness did not boot");
    return;
  }
  uint32_t seed = 100;
  Panel_Mode* panel = w.StartRun(seed++);
  if (!panel) {
    state.SkipWithError("the game screen did not open a run");
    return;
  }
  auto player = std::make_unique<gamebench::Player>(w.h, panel);
  std::vector<double> rest, pick;
  double worstPick = 0;
  int picks = 0, pickFramesTotal = 0;

  for (auto _ : state) {
    // Undrawn play until a Normal table is at rest (a new run after the exam).
    int turns = 0;
    while (!NormalAtRest(w, *player)) {
      if (w.Status().currentModeID == "end") {
        panel = w.StartRun(seed++);
        if (!panel) {
          state.SkipWithError("the game screen did not open a run");
          return;
        }
        player = std::make_unique<gamebench::Player>(w.h, panel);
        continue;
      }
      // Wait out the frames in which the table is not yet still; otherwise play on.
      if (w.Status().currentModeID == "normal" && !Project::s()->NoTouch() && NoWindowUp(*player)) {
        w.h.Step();
      } else if (!player->Turn(w.Status())) {
        state.SkipWithError(("the player stopped: " + player->error).c_str());
        return;
      }
      if (++turns > 40000) {
        state.SkipWithError(("no Normal table came to rest: tweens " + std::to_string(engine::Tweens::ActiveCount()) + " mode " + w.Status().currentModeID + " notouch " + std::to_string(Project::s()->NoTouch()) + " window " + std::to_string(player->AnyWindowUp())).c_str());
        return;
      }
    }
    // At rest.
    for (int i = 0; i < kRestFrames; ++i) rest.push_back(StepDrawn(w.h));
    // A pick: the tap's own two frames are drawn too.
    ModeBase* mode = panel->GetMode("normal");
    int slot = player->NormalPick(mode, w.Status());
    engine::View* target = mode->PropCard(slot)->ref_raycast.Get();
    engine::Vec3 c[4];
    target->WorldCorners(c);
    engine::Vec2 centre = (c[0].XY() + c[2].XY()) * 0.5f;
    engine::Input::InjectPointerMove(centre);
    engine::Input::InjectPointerDown(centre);
    pick.push_back(StepDrawn(w.h));
    engine::Input::InjectPointerUp(centre);
    pick.push_back(StepDrawn(w.h));
    if (!Project::s()->NoTouch()) {
      state.SkipWithError("the tap on a card did not start a pick");
      return;
    }
    int frames = 2;
    // Until the screen is still again: touch back, no tween, or a window up.
    while (frames < kMaxPickFrames) {
      double ms = StepDrawn(w.h);
      pick.push_back(ms);
      ++frames;
      if (player->AnyWindowUp()) break;
      if (!Project::s()->NoTouch() && TweensStill()) break;
    }
    for (size_t i = pick.size() - size_t(frames); i < pick.size(); ++i) worstPick = std::max(worstPick, pick[i]);
    pickFramesTotal += frames;
    ++picks;
  }
  const double restMed = Median(rest), pickMed = Median(pick);
  state.counters["rest_median_ms"] = restMed;
  state.counters["pick_median_ms"] = pickMed;
  state.counters["pick_p90_ms"] = Quantile(pick, 0.9);
  state.counters["pick_worst_ms"] = worstPick;
  state.counters["ratio_median"] = restMed > 0 ? pickMed / restMed : 0;
  state.counters["frames_per_pick"] = picks ? double(pickFramesTotal) / picks : 0;
  state.counters["rest_frames"] = double(rest.size());
  state.counters["pick_frames"] = double(pick.size());
}
BENCHMARK(BM_GamePickVsRest)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
