#include "examyear/modes/Panel_Mode.h"

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "examyear/run/GameData.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/ModeBlind.h"
#include "examyear/modes/ModeChoice.h"
#include "examyear/modes/ModeEnd.h"
#include "examyear/modes/ModeNormal.h"
#include "examyear/modes/ModeRandom.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Prop_Res.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/shell/WindowDirector.h"

void Panel_Mode::Init() { Init(GameData::Status()); }

void Panel_Mode::Init(GameStatus& game_status) {
  Status = &game_status;
  lastModeID.clear();
  for (auto& m : ref_modes)
    if (ModeBase* mode = m.Get()) mode->Init();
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
  if (lastModeID != current) {
    if (!lastModeID.empty())
      if (ModeBase* last = GetMode(lastModeID)) last->Hide();
    mode->Show();
    lastModeID = current;
  }
  mode->Refresh();
}

Panel_Mode* Panel_Mode::Build(engine::View* container, Controller_Game* controller, Prop_AwardsParent* awards) {
  Panel_Mode* panel = container->GetOrAddComponent<Panel_Mode>();
  panel->ref_controller = controller;
  ModeBase* modes[] = {ModeNormal::Create(container), ModeChoice::Create(container), ModeBlind::Create(container),
                       ModeRandom::Create(container), ModeEnd::Create(container)};
  for (ModeBase* m : modes) {
    m->ref_controller = controller;
    m->ref_awardParent = awards;
    m->ref_modeCover->SetActive(true);
    panel->ref_modes.push_back(m);
  }
  return panel;
}

void Panel_Mode::InstallInGameScreen() {
  Window_Piles::RegisterLayout();
  Mission_Game::SetModePanelBuilder([](engine::View* container, Controller_Game& con) {
    Prop_AwardsParent* awards = nullptr;
    if (engine::View* layer = con.AwardParent()) {
      awards = layer->GetOrAddComponent<Prop_AwardsParent>();
      engine::Handle<Controller_Game> handle = &con;
      awards->m_findResLine = [handle](const std::string& res_id) -> engine::View* {
        Controller_Game* c = handle.Get();
        Panel_Res* panel = c ? c->PanelRes() : nullptr;
        Prop_Res* line = panel ? panel->Find(res_id) : nullptr;
        return line ? line->GetView() : nullptr;
      };
      if (Panel_Score* score = con.ref_panelScore.Get()) awards->ref_scoreRect = score->GetView();
      if (engine::View* screen = container->Parent()) awards->ref_pileRect = screen->Find("ButtonPiles");
    }
    // The screen's own placeholder for the table gives way to the mode views.
    if (engine::View* placeholder = container->Find("CardTable")) engine::View::Destroy(placeholder);
    Build(container, &con, awards);
  });
  Controller_Game::PilesWindowOpener() = [](const std::vector<std::string>& buffList) {
    if (Window_Piles* w = WindowDirector::s()->Open<Window_Piles>()) w->SetData(buffList);
  };
}
