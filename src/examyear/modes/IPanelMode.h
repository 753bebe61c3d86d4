#pragma once
// IPanelMode: the deal-mode panel as a game controller sees it: set up once
// per run on the state it is to follow, refreshed last in every game
// refresh. Panel_Mode implements it; a screen test may put a spy in its
// place (Controller_Game::ref_panelMode).
#include "engine/scene/Component.h"

class GameStatus;

class IPanelMode : public engine::Component {
 public:
  // Once per run, from the controller's set-up.
  virtual void Init(GameStatus& game_status) = 0;
  // Every game refresh, last of the panels; deals while isRound is set.
  virtual void Refresh() = 0;
};
