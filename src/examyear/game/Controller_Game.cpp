// The screen part of Controller_Game: setting the panels up for a run, the
// refresh in the game's order and the screen's buttons.
#include "engine/log/Log.h"
#include "examyear/run/GameData.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/modes/Panel_Task.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Setting.h"

Panel_Res* Controller_Game::PanelRes() const { return ref_panelRes.Get(); }

IPanelMode* Controller_Game::PanelMode() const {
  engine::View* container = ref_panelMode.Get();
  return container ? container->GetComponentInChildren<IPanelMode>(true) : nullptr;
}

void Controller_Game::InitGame() {
  m_effectRule = EffectRuleCommander();
  m_effectRule.Init();
  if (Panel_Res* p = ref_panelRes.Get()) p->Init();
  if (Panel_Score* p = ref_panelScore.Get()) p->Init();
  if (Panel_Timeline* p = ref_panelTimeline.Get()) p->Init();
  if (IPanelMode* p = PanelMode()) p->Init();
  if (Panel_Task* p = ref_panelTask.Get()) p->Init();
  Refresh();
  UIAudioManager::s()->PlayMusic("Game");
}

void Controller_Game::RefreshPanels() {
  if (Panel_Res* p = ref_panelRes.Get()) p->Refresh();
  if (Panel_Timeline* p = ref_panelTimeline.Get()) p->Refresh();
  if (Panel_Task* p = ref_panelTask.Get()) p->Refresh();
  if (Panel_Score* p = ref_panelScore.Get()) p->Refresh();
  if (IPanelMode* p = PanelMode()) p->Refresh();
}

Prop_Card* Controller_Game::CreateNewCard(engine::View* parent) { return Prop_Card::Create(parent); }

void Controller_Game::LoadAd() { AdDirector::s()->LoadAdReward(); }
void Controller_Game::ShowAd() { AdDirector::s()->ShowAdReward(); }

void Controller_Game::OnOpenWindow_Setting() { WindowDirector::s()->Open<Window_Setting>(); }

Controller_Game::PilesOpener& Controller_Game::PilesWindowOpener() {
  static PilesOpener opener;
  return opener;
}

void Controller_Game::OnOpenWindow_Piles() {
  if (!PilesWindowOpener()) {
    engine::Log::Warning("[Controller_Game.OnOpenWindow_Piles] no pile window is registered.");
    return;
  }
  PilesWindowOpener()(GameData::Status().buffList);
}
