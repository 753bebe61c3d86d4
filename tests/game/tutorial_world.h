#pragma once
// The world of the tutorial tests: the headless harness on the manual clock,
// a root with the project's layers and every data table (no save file, no
// audio device), the game's layouts; the tutorial screen opened on demand.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/Harness.h"
#include "engine/widgets/Label.h"
#include "examyear/app/Boot.h"
#include "examyear/core/GameManager.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/tutorial/Controller_Tutorial.h"
#include "examyear/tutorial/Mission_Tutorial.h"
#include "examyear/tutorial/ModeTutorial.h"

struct TutorialWorld {
  engine::testing::Harness h;
  GameManager* root = nullptr;
  Mission_Tutorial* screen = nullptr;

  static constexpr const char* kScreen = "GameManager/Camera/Project/MissionParent/Mission_Tutorial/";

  explicit TutorialWorld(BootOptions options = {.save = false, .audio = false}) {
    if (!h.Boot()) {
      ADD_FAILURE() << "harness did not boot: " << h.LastError();
      return;
    }
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), options);
  }

  // The tutorial screen, opened and set up (past the move's cover).
  Mission_Tutorial* Open() {
    screen = MissionDirector::s()->Goto<Mission_Tutorial>();
    h.Advance(0.5f);
    return screen;
  }
  Controller_Tutorial* Con() const { return screen ? screen->Con() : nullptr; }
  GameStatus& Status() const { return Con()->m_tutorialStatus; }
  Panel_Mode* Modes() const { return static_cast<Panel_Mode*>(Con()->ref_panelMode.Get()); }
  ModeBase* Current() const { return Modes()->GetMode(Status().currentModeID); }
  engine::View* Screen(const std::string& path) { return h.FindView(kScreen + path); }

  Window_Inform* ShownInform() const {
    WindowDirector* d = WindowDirector::Existing();
    Window_Inform* w = d ? d->Get<Window_Inform>() : nullptr;
    return w && w->windowState && w->GetView()->ActiveInHierarchy() ? w : nullptr;
  }
  // Closes the node's message (its OK button), if one is shown.
  bool CloseInform() {
    Window_Inform* w = ShownInform();
    if (!w) return false;
    engine::View* ok = FindActive(w->GetView(), "ButtonOK");
    bool tapped = ok && h.Tap(ok);
    h.Advance(0.8f);
    return tapped;
  }
  bool TapCard(ModeBase* mode, int index) { return h.Tap(mode->PropCard(index)->ref_raycast.Get()); }

  static engine::View* FindActive(engine::View* v, const std::string& name) {
    if (!v) return nullptr;
    if (v->Name() == name && v->ActiveInHierarchy()) return v;
    for (auto& c : v->Children())
      if (engine::View* f = FindActive(c.get(), name)) return f;
    return nullptr;
  }
};
