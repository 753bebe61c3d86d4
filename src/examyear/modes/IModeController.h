#pragma once
// IModeController: the controller of a game table as its deal modes and
// mode panel see it: the run state it plays and the card operations on that
// state. The game screen's Controller_Game implements it (and the
// tutorial's controller will, with its own state and scripted deals), so the
// modes never depend on a particular screen.
//
// The card operations keep the meaning of CardOperations (run/), applied to
// Status(); a controller may deal its own way (the tutorial's lists).
#include <vector>

#include "engine/scene/Component.h"
#include "examyear/run/CardModel.h"

class GameStatus;

class IModeController : public engine::Component {
 public:
  // The run state played; null before the controller is set up.
  virtual GameStatus* Status() const = 0;

  virtual CardModel DealCard(Enum_CardType cardType) = 0;
  // Applies a picked card and refreshes (through the current screen, or the
  // controller's own refresh after an effect).
  virtual void ProcessCard(const CardModel& card) = 0;
  virtual void SendGrave(std::vector<CardModel>& cardTable, int index) = 0;
  virtual bool TryReviveCard(Enum_CardType cardType, CardModel& card) = 0;
  virtual CardModel GenerateResCard() = 0;
};
