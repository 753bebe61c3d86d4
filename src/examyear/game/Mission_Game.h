#pragma once
// Mission_Game: the game screen. Opening it with its reset flag set starts a
// new run on the screen (Controller_Game::InitGame); every refresh redraws
// the panels (Controller_Game::Refresh). A screen reached again by Return
// keeps its state and does not reset.
//
// Layout "Prefabs/Missions/Mission_Game" (1080 x 1920, y up), top to bottom:
//   Background       the desk and notebook
//   Header           score blackboard (Panel_Score) in the middle, the piles
//                    button (ButtonPiles) left, settings (ButtonSetting) right
//   Panel_Timeline   the markers of the current timeline
//   Panel_Res        one cell per resource
//   Panel_Mode       the deal-mode area, 1000 x 1090: the mode panel and its
//                    five mode views (Panel_Mode::Build)
//   Panel_Task       the running task
//   AwardParent      the layer the picked cards fly in, over everything
//                    (Prop_AwardsParent, aimed at the resource cells, the
//                    score board and the piles button)
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/shell/MissionBase.h"

class Controller_Game;

class Mission_Game : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_Game";

  bool isReset = false;
  engine::Handle<Controller_Game> m_controller;

  Controller_Game* Con() const;
  // The next Open starts a new run (on the run's state, GameData::Status());
  // the run's music is decoded meanwhile, behind the move's cover.
  void ResetGame();

  void Open() override;
  void Refresh() override;

  // Registers the screen's layout and those of the windows it opens (the
  // task plan and the pile window).
  static void RegisterLayout();
};
