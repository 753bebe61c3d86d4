// The card operations of Controller_Game: the card rules on its run state.
#include "engine/log/Log.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/run/CardOperations.h"
#include "examyear/run/GameStatus.h"

namespace {
// Before the set-up the controller plays no state.
bool Unbound(const GameStatus* status, const char* operation) {
  // True means the caller must stop without touching the state; the warning carries the
  // operation's name, so the log tells which call came too early.
  if (status) return false;
  engine::Log::Warning(std::string("[Controller_Game.") + operation + "] no run state is set up; nothing changes.");
  return true;
}
}  // namespace

CardModel Controller_Game::DealCard(Enum_CardType cardType) {
  if (Unbound(m_gameStatus, "DealCard")) return CardModel::Null();
  return CardOperations::DealCard(*m_gameStatus, cardType);
}

void Controller_Game::ProcessCard(const CardModel& card) {
  if (Unbound(m_gameStatus, "ProcessCard")) return;
  // Refresh runs only when the card rules ask for it by returning true, and after the state has
  // changed, so the panels show the new values.
  if (CardOperations::ProcessCard(*m_gameStatus, m_effectRule, card)) Refresh();
}

void Controller_Game::SendGrave(std::vector<CardModel>& cardTable, int index) {
  if (Unbound(m_gameStatus, "SendGrave")) return;
  // Unlike ProcessCard, no Refresh follows here.
  CardOperations::SendGrave(*m_gameStatus, cardTable, index);
}

bool Controller_Game::TryReviveCard(Enum_CardType cardType, CardModel& card) {
  if (Unbound(m_gameStatus, "ReviveCard")) {
    // The out parameter is overwritten too, so a caller that ignores the false result does not go
    // on with its old card.
    card = CardModel::Null();
    return false;
  }
  return CardOperations::TryReviveCard(*m_gameStatus, cardType, card);
}

// Needs no guard, as the run state is not passed on.
CardModel Controller_Game::GenerateResCard() { return CardOperations::GenerateResCard(); }

void Controller_Game::Refresh() {
  // The panels go first because isRound is still set while they refresh; clearing it earlier would
  // hide the new node from them.
  RefreshPanels();
  if (m_gameStatus) m_gameStatus->isRound = false;
}
