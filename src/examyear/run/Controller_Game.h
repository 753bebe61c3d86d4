#pragma once
// Controller_Game: the controller of the game screen. This part holds the
// card operations the deal modes use (ControllerGameCards.cpp); they work on
// the current run state (GameData::Status()). The screen's panels, InitGame
// and the panel refresh are added by the game screen.
//
// Card life: pile -> DealCard -> table slot -> ProcessCard (picked) or
// SendGrave (discarded) -> grave -> TryReviveCard -> table slot.
#include <vector>

#include "engine/scene/Component.h"
#include "examyear/run/CardModel.h"
#include "examyear/run/EffectRuleCommander.h"

class Controller_Game : public engine::Component {
 public:
  // A random card out of the piles the mask selects (resource, then buff,
  // then effect pile, each in order; every card equally likely); the null
  // card, with a warning, when they are empty.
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

  // Refreshes the panels (RefreshPanels) and marks the new node as shown
  // (isRound cleared).
  void Refresh();

  EffectRuleCommander m_effectRule;

 protected:
  // The game screen refreshes its panels here: resources, timeline, task,
  // score, mode.
  virtual void RefreshPanels() {}
};
