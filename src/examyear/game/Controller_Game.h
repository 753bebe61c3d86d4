#pragma once
// Controller_Game: the controller of the game screen. It sets the screen's
// panels up for a run (InitGame), refreshes them after every change (Refresh)
// and owns the card operations the deal modes use (Controller_GameCards.cpp:
// the rules of CardOperations on its state). It plays the run state given
// to InitGame (the screen's start hands it GameData::Status()); the deal
// modes reach it as their IModeController.
//
// Card life: pile -> DealCard -> table slot -> ProcessCard (picked) or
// SendGrave (discarded) -> grave -> TryReviveCard -> table slot.
//
// The panel references are set by the game screen's layout; a reference
// that is not set (a bare controller in a rule test) is skipped.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/modes/IModeController.h"
#include "examyear/modes/IPanelMode.h"
#include "examyear/run/CardModel.h"
#include "examyear/run/EffectRuleCommander.h"

class GameStatus;
class Panel_Res;
class Prop_Card;
class Panel_Score;
class Panel_Timeline;
class Panel_Task;

class Controller_Game : public IModeController {
 public:
  // [SECTION] Screen
  engine::Handle<engine::View> ref_awardParent;
  engine::Handle<Panel_Timeline> ref_panelTimeline;
  engine::Handle<Panel_Score> ref_panelScore;
  engine::Handle<Panel_Res> ref_panelRes;
  // The deal-mode panel (the screen's Panel_Mode).
  engine::Handle<IPanelMode> ref_panelMode;
  engine::Handle<Panel_Task> ref_panelTask;

  engine::View* AwardParent() const { return ref_awardParent.Get(); }
  Panel_Res* PanelRes() const;
  IPanelMode* PanelMode() const { return ref_panelMode.Get(); }

  // Sets the run up on game_status: BindStatus, then the panels in the
  // order resources, score, timeline, mode, task, each on that state; then
  // Refresh() and the music "Game".
  void InitGame(GameStatus& game_status);
  // The same on the run's state (GameData::Status()): the game screen's
  // opening with its reset flag.
  void InitGame();
  // Plays game_status from now on, with a fresh effect-rule table bound to
  // it; the panels are left as they are (InitGame's first step; a
  // controller without panels needs no more).
  void BindStatus(GameStatus& game_status);
  GameStatus* Status() const override { return m_gameStatus; }

  // Refreshes the panels (RefreshPanels: resources, timeline, task, score,
  // mode) and marks the new node as shown (isRound cleared).
  void Refresh();

  // A new card view under parent (the deal modes' slots).
  static Prop_Card* CreateNewCard(engine::View* parent);
  // The rewarded-ad service's normal video.
  static void LoadAd();
  static void ShowAd();
  // The settings button.
  void OnOpenWindow_Setting();
  // The piles button: opens Window_Piles with the state's buffList (nothing
  // before the set-up: there is no run to list).
  void OnOpenWindow_Piles();

  // [SECTION] Card operations (CardOperations on Status(); before the
  // set-up nothing is dealt, applied or discarded)
  // A random card out of the piles the mask selects; when they are empty,
  // out of their graves; the null card, with a warning, when those are
  // empty too.
  CardModel DealCard(Enum_CardType cardType) override;
  // Applies a picked card: a resource adds one unit, a buff joins buffList
  // (both refresh the current screen), an effect runs its rule and then
  // Refresh().
  void ProcessCard(const CardModel& card) override;
  // Discards slot `index` into the grave of its kind and empties the slot.
  void SendGrave(std::vector<CardModel>& cardTable, int index) override;
  // A random card out of the graves the mask selects; false (card null, a
  // warning) when they are empty.
  bool TryReviveCard(Enum_CardType cardType, CardModel& card) override;
  // A card for a random resource "Res_0001" ... "Res_<count>"; piles unchanged.
  CardModel GenerateResCard() override;

  EffectRuleCommander m_effectRule;

 protected:
  // The panel refresh in the game's order: resources, timeline, task,
  // score, mode.
  virtual void RefreshPanels();

 private:
  GameStatus* m_gameStatus = nullptr;
};
