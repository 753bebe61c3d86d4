#pragma once
// Panel_Mode: holds every deal-mode view of a game table and shows the one
// named by its run state's currentModeID (hiding the one shown before). Its
// refresh lets that mode deal (at the start of a node, while isRound is set)
// and redraw; after the run's end flag nothing refreshes.
//
// The panel and its modes follow the state given to Init (the game screen's
// run, or the tutorial's) and reach their controller through
// IModeController.
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "examyear/modes/IModeController.h"
#include "examyear/modes/IPanelMode.h"

class GameStatus;
class ModeBase;
class Prop_AwardsParent;

class Panel_Mode : public IPanelMode {
 public:
  static constexpr std::string_view TypeName = "Panel_Mode";

  GameStatus* Status = nullptr;
  engine::Handle<IModeController> ref_controller;
  std::vector<engine::Handle<ModeBase>> ref_modes;
  std::string lastModeID;

  // Follows game_status: lastModeID cleared, every mode set up on it.
  void Init(GameStatus& game_status) override;
  // The first mode whose m_modeName is mode_name, or null.
  ModeBase* GetMode(const std::string& mode_name) const;
  void Refresh() override;

  // Builds the five deal modes (Normal, Choice, Blind, Random, End) over
  // `container` and adds the panel to it; the modes apply cards through
  // `controller` and fly awards in `awards` (null: no flights).
  static Panel_Mode* Build(engine::View* container, IModeController* controller, Prop_AwardsParent* awards);
};
