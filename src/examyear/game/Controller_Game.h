#pragma once
// Controller_Game: the controller of the game screen. It sets the screen's
// panels up for a run (InitGame), refreshes them after every change (Refresh)
// and owns the card operations the deal modes use (Controller_GameCards.cpp);
// everything works on the current run state (GameData::Status()).
//
// Card life: pile -> DealCard -> table slot -> ProcessCard (picked) or
// SendGrave (discarded) -> grave -> TryReviveCard -> table slot.
//
// The panel references are set by the game screen's layout; a reference
// that is not set (a bare controller in a rule test) is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/run/CardModel.h"
#include "examyear/run/EffectRuleCommander.h"

class Panel_Res;
class Prop_Card;
class Panel_Score;
class Panel_Timeline;
class Panel_Task;

// The deal-mode panel as the controller sees it. The modes module's
// Panel_Mode derives from it and sits in the game screen's "Panel_Mode"
// container (see Mission_Game::SetModePanelBuilder).
class IPanelMode : public engine::Component {
 public:
  // Once per run, from InitGame.
  virtual void Init() = 0;
  // Every game refresh, last of the panels; deals while isRound is set.
  virtual void Refresh() = 0;
};

class Controller_Game : public engine::Component {
 public:
  // [SECTION] Screen
  engine::Handle<engine::View> ref_awardParent;
  engine::Handle<Panel_Timeline> ref_panelTimeline;
  engine::Handle<Panel_Score> ref_panelScore;
  engine::Handle<Panel_Res> ref_panelRes;
  // The "Panel_Mode" container; its IPanelMode is looked up when needed.
  engine::Handle<engine::View> ref_panelMode;
  engine::Handle<Panel_Task> ref_panelTask;

  engine::View* AwardParent() const { return ref_awardParent.Get(); }
  Panel_Res* PanelRes() const;
  IPanelMode* PanelMode() const;

  // Sets the run up: a fresh effect-rule table, then the panels in the order
  // resources, score, timeline, mode, task; then Refresh() and the music
  // "Game".
  void InitGame();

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
  // The piles button: opens the pile window with the run's buffList through
  // PilesWindowOpener (set by the module that owns Window_Piles); without an
  // opener the press is logged and nothing opens.
  void OnOpenWindow_Piles();
  using PilesOpener = std::function<void(const std::vector<std::string>& buffList)>;
  static PilesOpener& PilesWindowOpener();

  // [SECTION] Card operations
  // A random card out of the piles the mask selects (resource, then buff,
  // then effect pile, each in order; every card equally likely). When those
  // piles are empty, a random card out of their graves; the null card, with
  // a warning, when the graves are empty too.
  static CardModel DealCard(Enum_CardType cardType);
  // Applies a picked card: a resource adds one unit, a buff joins buffList
  // (both refresh the current screen), an effect runs its rule and then
  // Refresh().
  void ProcessCard(const CardModel& card);
  // Discards slot `index` into the grave of its kind and empties the slot.
  static void SendGrave(std::vector<CardModel>& cardTable, int index);
  // A random card out of the graves the mask selects; false (card null, a
  // warning) when they are empty.
  static bool TryReviveCard(Enum_CardType cardType, CardModel& card);
  // A card for a random resource "Res_0001" ... "Res_<count>"; piles unchanged.
  static CardModel GenerateResCard();

  EffectRuleCommander m_effectRule;

 protected:
  // The panel refresh in the game's order: resources, timeline, task,
  // score, mode.
  virtual void RefreshPanels();
};
