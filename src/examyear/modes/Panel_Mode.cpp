/*
 * Keeps one view per deal mode and brings the one named by the run state to the front. Build
 * creates the modes and gives them their controller and awards parent, Init then ties them to a
 * run, and Refresh switches views when the mode ID changes. Before Init, Refresh does nothing.
 */
#include "examyear/modes/Panel_Mode.h"

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/ModeBlind.h"
#include "examyear/modes/ModeChoice.h"
#include "examyear/modes/ModeEnd.h"
#include "examyear/modes/ModeNormal.h"
#include "examyear/modes/ModeRandom.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/run/GameStatus.h"

void Panel_Mode::Init(GameStatus& game_status) {
  Status = &game_status;
  // With no last mode, the next Refresh calls Show even if the new run starts in the mode shown
  // before.
  lastModeID.clear();
  for (auto& m : ref_modes)
    if (ModeBase* mode = m.Get()) mode->Init(game_status);
}

ModeBase* Panel_Mode::GetMode(const std::string& mode_name) const {
  for (auto& m : ref_modes)
    if (ModeBase* mode = m.Get(); mode && mode->m_modeName == mode_name) return mode;
  return nullptr;
}

void Panel_Mode::Refresh() {
  if (!Status || Status->isEnd) return;
  std::string current = Status->currentModeID;
  ModeBase* mode = GetMode(current);
  if (!mode) {
    engine::Log::Error("[Panel_Mode.Refresh] no mode view is named " + current + ".");
    return;
  }
  // Hide and Show run only on a change of mode; the mode's own Refresh below runs either way.
  if (lastModeID != current) {
    if (!lastModeID.empty())
      if (ModeBase* last = GetMode(lastModeID)) last->Hide();
    mode->Show();
    lastModeID = current;
  }
  mode->Refresh();
}

Panel_Mode* Panel_Mode::Build(engine::View* container, IModeController* controller, Prop_AwardsParent* awards) {
  Panel_Mode* panel = container->GetOrAddComponent<Panel_Mode>();
  panel->ref_controller = controller;
  ModeBase* modes[] = {ModeNormal::Create(container), ModeChoice::Create(container), ModeBlind::Create(container),
                       ModeRandom::Create(container), ModeEnd::Create(container)};
  for (ModeBase* m : modes) {
    m->ref_controller = controller;
    m->ref_awardParent = awards;
    // Every mode starts covered, so none takes touches before it is shown.
    m->ref_modeCover->SetActive(true);
    panel->ref_modes.push_back(m);
  }
  return panel;
}

