#pragma once
// Panel_Mode: holds every deal-mode view of the game screen and shows the
// one named by the run state's currentModeID (hiding the one shown before).
// Its refresh lets that mode deal (at the start of a node, while isRound is
// set) and redraw; after the run's end flag nothing refreshes.
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "examyear/game/Controller_Game.h"

class GameStatus;
class ModeBase;
class Prop_AwardsParent;

class Panel_Mode : public IPanelMode {
 public:
  static constexpr std::string_view TypeName = "Panel_Mode";

  GameStatus* Status = nullptr;
  engine::Handle<Controller_Game> ref_controller;
  std::vector<engine::Handle<ModeBase>> ref_modes;
  std::string lastModeID;

  // Follows the current run (GameData::Status()).
  void Init() override;
  // Follows the given run state (the tutorial's).
  void Init(GameStatus& game_status);
  // The first mode whose m_modeName is mode_name, or null.
  ModeBase* GetMode(const std::string& mode_name) const;
  void Refresh() override;

  // Builds the five deal modes (Normal, Choice, Blind, Random, End) over
  // `container` and adds the panel to it; the modes apply cards through
  // `controller` and fly awards in `awards`.
  static Panel_Mode* Build(engine::View* container, Controller_Game* controller, Prop_AwardsParent* awards);

  // Makes the game screen build its mode panel with Build (its award layer
  // becoming a Prop_AwardsParent aimed at the screen's resource cells, score
  // and piles button), lets its piles button open Window_Piles and registers
  // that window's layout.
  static void InstallInGameScreen();
};
