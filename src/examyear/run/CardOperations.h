#pragma once
// CardOperations: the card rules of a run state: dealing from the piles,
// applying a picked card, discarding into the graves, reviving from them and
// drawing a random resource card. Each acts on the state it is given; the
// game controller's card operations (Controller_Game::DealCard, ...) are
// these on the game screen's state.
//
// Card life: pile -> DealCard -> table slot -> ProcessCard (picked) or
// SendGrave (discarded) -> grave -> TryReviveCard -> table slot.
//
// The warnings keep the game controller's wording ("[Controller_Game.DealCard]
// ..."): they are the game's own lines, whoever plays the cards.
#include <vector>

#include "examyear/run/CardModel.h"

class EffectRuleCommander;
class GameStatus;

class CardOperations {
 public:
  // A random card out of the piles the mask selects (resource, then buff,
  // then effect pile, each in order; every card equally likely), removed
  // from its pile. When those piles are empty, a random card out of their
  // graves (a dry pile refills from its grave); the null card, with a
  // warning, when the graves are empty too.
  static CardModel DealCard(GameStatus& status, Enum_CardType cardType);
  // Applies a picked card to `status`: a resource adds one unit and a buff
  // joins buffList, both asking for a refresh of the current screen; an
  // effect runs its rule through `effectRule` (which must be bound to the
  // same state) with no refresh, and the answer is true: the caller
  // refreshes once. A null card is refused with a warning.
  static bool ProcessCard(GameStatus& status, EffectRuleCommander& effectRule, const CardModel& card);
  // Discards slot `index` of a table into the grave of its kind and empties
  // the slot; an index outside the table does nothing, an empty slot warns.
  static void SendGrave(GameStatus& status, std::vector<CardModel>& cardTable, int index);
  // A random card out of the graves the mask selects, removed from its
  // grave; false (card null, a warning) when they are empty.
  static bool TryReviveCard(GameStatus& status, Enum_CardType cardType, CardModel& card);
  // A card for a random resource "Res_0001" ... "Res_<count of Data_Res>";
  // no pile changes.
  static CardModel GenerateResCard();
};
