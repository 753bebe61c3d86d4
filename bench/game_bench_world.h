#pragma once
// The game benchmarks' world: the headless harness on the manual clock with
// the game's data, layers, standard windows and the game screen with its
// deal modes installed (as the end-to-end test sets it up), a scripted ad
// network, and a simple automatic player that plays a run through taps on
// the real game screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/shell/Project.h"
#include "examyear/data/Settings.h"
#include "examyear/modes/ModeBlind.h"
#include "examyear/modes/ModeChoice.h"
#include "examyear/modes/ModeEnd.h"
#include "examyear/modes/ModeNormal.h"
#include "examyear/modes/ModeRandom.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/modes/Window_MessageCard.h"

namespace gamebench {

inline engine::View* FindNamed(engine::View* v, const std::string& name) {
  if (!v) return nullptr;
  if (v->Name() == name && v->ActiveInHierarchy()) return v;
  for (auto& c : v->Children())
    if (engine::View* f = FindNamed(c.get(), name)) return f;
  return nullptr;
}

// The window of type T while its view is shown, else null.
template <class T>
T* Shown() {
  WindowDirector* d = WindowDirector::Existing();
  T* w = d ? d->Get<T>() : nullptr;
  return w && w->windowState && w->GetView()->ActiveInHierarchy() ? w : nullptr;
}
// Some window's view is shown (open, opening or closing).
inline bool AnyWindowUp() {
  WindowDirector* d = WindowDirector::Existing();
  if (!d) return false;
  for (auto& [name, w] : d->Children)
    if (WindowBase* b = w.Get(); b && b->GetView()->ActiveInHierarchy()) return true;
  return false;
}

// Frame-time figures: the median (the mean of the middle two for an even
// count) and the q-quantile (nearest rank), 0 for no samples.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

struct World {
  engine::testing::Harness h;
  GameManager* root = nullptr;
  ScriptedAdProvider* net = nullptr;
  bool ok = false;

  // Headless at the design size, or in a window of the config's size
  // (when a display is there) with window = true.
  explicit World(engine::AppConfig config = {}, bool window = false) {
    engine::Log::SetQuiet(true);
    if (!(window ? h.BootWindowed(config) : h.Boot(config))) return;
    Settings::Reload();
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.save = false, .audio = false});
    AdDirector::SetProviderFactory([this](AdDirector&) {
      auto p = std::make_unique<ScriptedAdProvider>();
      net = p.get();
      return p;
    });
    ok = true;
  }
  ~World() {
    AdDirector::SetProviderFactory(nullptr);
  }

  GameStatus& Status() { return GameData::Status(); }
  // The End mode has opened the exam-ready window.
  bool ExamReadyShown() const {
    WindowDirector* d = WindowDirector::Existing();
    WindowBase* w = d ? d->Get("Window_ExamReady") : nullptr;
    return w && w->windowState;
  }

  // A fresh run: the game screen opened with its reset flag and stepped
  // through the move's wait, so the screen is open and the first time node
  // set up. Null when it fails.
  Panel_Mode* StartRun(uint32_t seed) {
    engine::Random::Seed(seed);
    h.Log().Clear();
    Status().Clear();
    Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
    if (!game) return nullptr;
    game->ResetGame();
    h.Advance(MissionDirector::MISSION_SMOOTH_TIME + 1.0f / 60.0f);
    if (MissionDirector::CurrentScreen() != game || game->isReset || Status().time_index != 1) return nullptr;
    engine::View* v = game->GetView()->Find("Panel_Mode");
    return v ? v->GetComponent<Panel_Mode>() : nullptr;
  }
};

// Plays a run the way a quick player would: every frame it serves the
// window on top (OK on messages, the first task on a task offer), or picks
// on the current deal mode as soon as the screen takes touches: the running
// task's resource first in Normal, an edge card in Choice, turn up then take
// the first card in Blind, a spin in Random. No paid actions. Each Turn is
// one action (a tap: two frames) or one frame of waiting.
struct Player {
  engine::testing::Harness& h;
  Panel_Mode* panel = nullptr;
  int taps = 0;
  int cardTaps = 0;  // taps on a face-up card of the current mode (picks)
  std::string error;

  explicit Player(engine::testing::Harness& harness, Panel_Mode* modes) : h(harness), panel(modes) {}

  template <class T>
  T* Shown() {
    return gamebench::Shown<T>();
  }
  bool Tap(engine::View* v) {
    if (!v || !h.Tap(v)) {
      error = h.LastError();
      return false;
    }
    ++taps;
    return true;
  }
  bool TapCard(ModeBase* mode, int index) {
    Prop_Card* card = mode->PropCard(index);
    if (!card) return false;
    bool faceUp = !card->IsBack();
    if (!Tap(card->ref_raycast.Get())) return false;
    cardTaps += faceUp;
    return true;
  }
  bool AnyWindowUp() { return gamebench::AnyWindowUp(); }
  bool ServeWindows() {
    if (auto* w = Shown<Window_MessageCard>()) return Tap(FindNamed(w->GetView(), "ButtonOK"));
    if (auto* w = Shown<Window_TaskPlan>()) return Tap(w->GetView()->Find("Content/Panel/Task0/ButtonTake"));
    if (auto* w = Shown<Window_Inform>()) return Tap(FindNamed(w->GetView(), "ButtonOK"));
    return false;
  }
  // The slot the player would pick on the current mode now, or -1.
  int NormalPick(ModeBase* mode, const GameStatus& s) {
    int pick = -1;
    for (int i = mode->SlotCount() - 1; i >= 0; --i) {
      if (!mode->HasCard(i) || mode->PropCard(i)->IsBack()) continue;
      const CardModel& c = mode->CardTable[size_t(i)];
      if (pick < 0 || (s.currentTask.checkRes && c.cardID() == *s.currentTask.checkRes)) pick = i;
    }
    return pick;
  }

  // One action or one frame; false (with error set) when a tap fails.
  bool Turn(GameStatus& s) {
    if (AnyWindowUp()) {
      // A window still opening may not take the tap yet: wait a frame.
      if (Project::s()->NoTouch() || !ServeWindows()) h.Step();
      error.clear();
      return true;
    }
    if (Project::s()->NoTouch()) {
      h.Step();
      return true;
    }
    ModeBase* mode = panel->GetMode(s.currentModeID);
    if (!mode) {
      error = "no mode " + s.currentModeID;
      return false;
    }
    const std::string& name = s.currentModeID;
    if (name == "normal") {
      int pick = NormalPick(mode, s);
      if (pick < 0) {
        h.Step();
        return true;
      }
      return TapCard(mode, pick);
    }
    if (name == "choice") {
      auto* choice = static_cast<ModeChoice*>(mode);
      for (int c = 0; c < 3; ++c) {
        int e = choice->GetEdgeIndex(c);
        if (e >= 0 && !choice->PropCard(e)->IsBack()) return TapCard(choice, e);
      }
      h.Step();
      return true;
    }
    if (name == "blind") {
      for (int i = 0; i < mode->SlotCount(); ++i)
        if (mode->HasCard(i)) return TapCard(mode, i);  // turns it up, then takes it
      h.Step();
      return true;
    }
    if (name == "random") {
      auto* random = static_cast<ModeRandom*>(mode);
      if (random->isRolling || mode->NodeEnding()) {
        h.Step();
        return true;
      }
      return Tap(random->GetView()->Find("ButtonArea/ButtonRoll"));
    }
    h.Step();
    return true;
  }
};

}  // namespace gamebench
