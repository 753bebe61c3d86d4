// The screen part of Controller_Game: setting the panels up for a run, the
// refresh in the game's order and the screen's buttons.
#include "examyear/game/Controller_Game.h"

#include "engine/log/Log.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Panel_Task.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/run/GameData.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Setting.h"

// Null when the layout has set no resource panel, so a caller has to test the result.
Panel_Res* Controller_Game::PanelRes() const { return ref_panelRes.Get(); }

void Controller_Game::BindStatus(GameStatus& game_status) {
  // Only the address is kept: the state belongs to the caller and must stay alive while this
  // controller plays it.
  m_gameStatus = &game_status;
  // The old rule table is replaced before Init, so nothing it gathered for a previous run carries
  // over into this one.
  m_effectRule = EffectRuleCommander();
  m_effectRule.Init(game_status);
}

void Controller_Game::InitGame() { InitGame(GameData::Status()); }

void Controller_Game::InitGame(GameStatus& game_status) {
  BindStatus(game_status);
  if (Panel_Res* p = ref_panelRes.Get()) p->InitRun(game_status);
  if (Panel_Score* p = ref_panelScore.Get()) p->Init(game_status);
  if (Panel_Timeline* p = ref_panelTimeline.Get()) p->InitRun(game_status);
  if (IPanelMode* p = PanelMode()) p->Init(game_status);
  if (Panel_Task* p = ref_panelTask.Get()) p->Init(game_status);
  // Runs after every panel has been given the state, so no panel is refreshed while another still
  // shows the previous run. It also clears isRound, which the panels' set-up can therefore still
  // read.
  Refresh();
  UIAudioManager::s()->PlayMusic("Game");
}

// Keep this order apart from the one in InitGame: here the score comes after the task panel, not
// second.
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

void Controller_Game::OnOpenWindow_Piles() {
  // buffList is reached through the state pointer, which is null until BindStatus has run.
  if (!m_gameStatus) {
    engine::Log::Warning("[Controller_Game.OnOpenWindow_Piles] no run state is set up; nothing opens.");
    return;
  }
  if (Window_Piles* w = WindowDirector::s()->Open<Window_Piles>()) w->SetData(m_gameStatus->buffList);
}
