/*
 * Moves cards between the piles, the graves and a table, and applies a picked card to the run.
 * DealCard and TryReviveCard both draw through TakeRandom, which picks one card from the lists a
 * mask selects and takes it out of its list; SendGrave puts a discarded card into the grave of its
 * kind, from where later draws can bring it back. ProcessCard passes resources and buffs to
 * GameMethod and effects to the EffectRuleCommander. The piles and graves live in the GameStatus
 * given.
 */
#include "examyear/run/CardOperations.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/run/EffectRuleCommander.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"

namespace {

// Maps a single kind to its list; the null kind and a combined mask have no list and give nullptr.
std::vector<CardModel>* PileOf(std::vector<CardModel>& res, std::vector<CardModel>& buff,
                               std::vector<CardModel>& effect, Enum_CardType type) {
  switch (type) {
    case Enum_CardType::ResCard: return &res;
    case Enum_CardType::BuffCard: return &buff;
    case Enum_CardType::EffectCard: return &effect;
    default: return nullptr;
  }
}

// Picks uniformly among the selected lists (in order res, buff, effect) and
// removes the first equal card from its own list. False when all are empty.
bool TakeRandom(std::vector<CardModel>& res, std::vector<CardModel>& buff, std::vector<CardModel>& effect,
                Enum_CardType mask, CardModel& out) {
  // Pointers into the lists, so no list may change until the chosen card has been copied to out.
  std::vector<const CardModel*> candidates;
  if (HasFlag(mask, Enum_CardType::ResCard))
    for (auto& c : res) candidates.push_back(&c);
  if (HasFlag(mask, Enum_CardType::BuffCard))
    for (auto& c : buff) candidates.push_back(&c);
  if (HasFlag(mask, Enum_CardType::EffectCard))
    for (auto& c : effect) candidates.push_back(&c);
  if (candidates.empty()) return false;
  // One draw over all candidates together, so a long pile weighs more than a short one: 6 resource
  // and 2 buff cards give a resource 6 times in 8.
  out = *candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  // The list is found by the card's own kind, so each list must hold cards of its kind only. Equal
  // cards are interchangeable, so removing the first equal one is enough.
  if (auto* list = PileOf(res, buff, effect, out.cardType())) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (*it == out) {
        list->erase(it);
        break;
      }
    }
  }
  return true;
}

}  // namespace

CardModel CardOperations::DealCard(GameStatus& s, Enum_CardType cardType) {
  CardModel card;
  if (TakeRandom(s.pileResCards, s.pileBuffCards, s.pileEffectCards, cardType, card)) return card;
  // The selected piles have run dry: their cards come back from the graves
  // (as TryReviveCard would), so a long run with re-deals never meets an
  // empty table while a card of the kind exists.
  if (TakeRandom(s.graveResCards, s.graveBuffCards, s.graveEffectCards, cardType, card)) return card;
  engine::Log::Warning("[Controller_Game.DealCard] card.Count == 0.");
  return CardModel::Null();
}

bool CardOperations::ProcessCard(GameStatus& status, EffectRuleCommander& effectRule, const CardModel& card) {
  if (card.IsNull()) {
    engine::Log::Warning("[Controller_Game.ProcessCard] NULL card.cardID == \"\".");
    return false;
  }
  switch (card.cardType()) {
    case Enum_CardType::ResCard: GameMethod::AddRes(status, card.cardID(), 1, true); return false;
    case Enum_CardType::BuffCard: GameMethod::AddBuff(status, card.cardID(), true); return false;
    case Enum_CardType::EffectCard:
      // ProcessRule gets only the card id and works on the state its commander is bound to, so a
      // mismatch would change another run than `status`.
      if (effectRule.Status() != &status) {
        engine::Log::Error("[Controller_Game.ProcessCard] the effect rules are bound to another run state; \"" +
                           card.cardID() + "\" changes nothing.");
        return false;
      }
      effectRule.ProcessRule(card.cardID());
      return true;
    default: return false;
  }
}

void CardOperations::SendGrave(GameStatus& s, std::vector<CardModel>& cardTable, int index) {
  if (index < 0 || static_cast<size_t>(index) >= cardTable.size()) return;
  CardModel& slot = cardTable[static_cast<size_t>(index)];
  if (slot.IsNull()) {
    engine::Log::Warning("[Controller_Game.SendGrave] cardTable[index].cardID == \"\".");
    return;
  }
  // The copy must go to the grave before Clear wipes the slot. The slot itself stays in the
  // vector, so the indices of the other slots hold.
  if (auto* grave = PileOf(s.graveResCards, s.graveBuffCards, s.graveEffectCards, slot.cardType()))
    grave->push_back(slot);
  slot.Clear();
}

bool CardOperations::TryReviveCard(GameStatus& s, Enum_CardType cardType, CardModel& card) {
  if (!TakeRandom(s.graveResCards, s.graveBuffCards, s.graveEffectCards, cardType, card)) {
    engine::Log::Warning("[Controller_Game.ReviveCard] card.Count == 0.");
    // On failure card is overwritten, so the caller does not keep what it held before.
    card = CardModel::Null();
    return false;
  }
  return true;
}

CardModel CardOperations::GenerateResCard() {
  int count = static_cast<int>(GameData::GetData<Data_Res>().Dict.size());
  // The draw runs from 0 to count - 1 and the ids start at 1: with 9 resources, a draw of 6 gives
  // "Res_0007". This needs ids without gaps, which ContentCheck demands of the table.
  int n = engine::Random::Range(0, count) + 1;
  return CardModel(GameMethod::Pad4("Res_", n), Enum_CardType::ResCard);
}
