#pragma once
// Controller_Tutorial: the controller of the tutorial screen, standing in
// for the game controller. It owns the tutorial's own run state (never the
// run's, GameData::Status()), deals nodes 1 to 5 from the scripted lists
// (TutorialScript) and later nodes from generated resource cards, applies
// the picked cards (a buff joins buffList, a resource adds one unit) and
// refreshes the tutorial's panels. The deal modes reach it as their
// IModeController. The tutorial has no graves, no effect cards and no task.
//
// The panel references are set by the tutorial screen's layout; a reference
// that is not set (a bare controller in a rule test) is skipped.
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "examyear/modes/IModeController.h"
#include "examyear/modes/IPanelMode.h"
#include "examyear/run/CardModel.h"
#include "examyear/run/EffectRuleCommander.h"
#include "examyear/run/GameStatus.h"
#include "examyear/run/TutorialScript.h"

class Panel_Res;
class Panel_Score;
class Panel_Timeline;
class Prop_AwardsParent;

class Controller_Tutorial : public IModeController {
 public:
  static constexpr int TNODE_DISTANCE = TutorialScript::TNODE_DISTANCE;

  // [SECTION] Screen
  engine::Handle<Prop_AwardsParent> ref_awardParent;
  engine::Handle<Panel_Timeline> ref_panelTimeline;
  engine::Handle<Panel_Score> ref_panelScore;
  engine::Handle<Panel_Res> ref_panelRes;
  engine::Handle<IPanelMode> ref_panelMode;

  Prop_AwardsParent* AwardParent() const;
  Panel_Res* PanelRes() const;

  // [SECTION] State
  EffectRuleCommander m_effectRule;
  GameStatus m_tutorialStatus;
  std::vector<CardModel> BuffTutorialPiles_1;
  std::vector<CardModel> BuffTutorialPiles_2;
  std::vector<CardModel> BuffTutorialPiles_3;
  std::vector<CardModel> BuffTutorialPiles_4;
  std::vector<CardModel> BuffTutorialPiles_5;

  GameStatus* Status() const override { return const_cast<GameStatus*>(&m_tutorialStatus); }

  // When the tutorial screen opens: a fresh tutorial state and lists, a
  // fresh effect-rule table on that state, the panels set up on it
  // (resources, score, timeline, mode), Refresh() and the music "Game".
  void InitGame();
  // A fresh run (node 1, piles filled, resources at 0), then mode
  // "tutorial", holding exactly Res_0001 to Res_0003.
  void InitTutorialStatus();
  // Keeps exactly Res_0001 to Res_0003 of status's resource counts (the
  // tutorial's three cells), whatever else the table holds.
  static void KeepTutorialResources(GameStatus& status);
  // The five scripted lists, in order; list 5 ends with six generated cards.
  void InitTutorialBuffPiles();
  // Resources, timeline, score, mode; then isRound cleared.
  void Refresh();

  // Node 1 to 5: a card out of list 1 to 5 (RandomOut); later nodes: a
  // generated resource card.
  CardModel DealCardTutorial();
  // Takes a uniformly chosen card out of `list`; an empty list gives the
  // null card with a warning (the slot stays empty, as with an empty pile).
  static CardModel RandomOut(std::vector<CardModel>& list);
  // The list of node n (1 to 5), or null.
  std::vector<CardModel>* TutorialPile(int n);

  // [SECTION] Card operations
  // The tutorial's deal whatever the mask asks for.
  CardModel DealCard(Enum_CardType cardType) override;
  // Empty: the game controller's warning, ignored; buff: AddBuff; resource:
  // AddRes(id, 1); other kinds ignored.
  void ProcessCard(const CardModel& card) override;
  // No graves: the slot is emptied (an index outside the table does nothing;
  // an empty slot gets the game controller's warning).
  void SendGrave(std::vector<CardModel>& cardTable, int index) override;
  // No graves: nothing to revive.
  bool TryReviveCard(Enum_CardType cardType, CardModel& card) override;
  // "Res_0001", "Res_0002" or "Res_0003", uniformly.
  CardModel GenerateResCard() override;

  void AddRes(const std::string& res_id, int count);
  void AddBuff(const std::string& buff_id);

  // The screen's buttons.
  void OnOpenWindow_Setting();
  void OnOpenWindow_Piles();
};
