#pragma once
// Mission_Tutorial: the tutorial screen. Every opening starts the tutorial
// afresh on its own run state (Controller_Tutorial::InitGame); the screen's
// own refresh does nothing (the tutorial redraws through its controller's
// Refresh). Reached from the title while the save has no finished tutorial.
//
// Layout "Prefabs/Missions/Mission_Tutorial" (1080 x 1920, y up), as the
// game screen without the task panel; the top half is the game screen's own
// builder (GameScreenTop):
//   Background       the desk and notebook
//   Header           score blackboard (Panel_Score), piles (ButtonPiles)
//                    left, settings (ButtonSetting) right
//   Panel_Timeline   the tutorial's node markers
//   Panel_Res        the three resources of the tutorial
//   Panel_Mode       the tutorial's deal-mode views and the closing view
//   AwardParent      the flights (Prop_AwardsParent, aimed at the tutorial's
//                    resource cells, score board and piles button)
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/shell/MissionBase.h"

class Controller_Tutorial;

class Mission_Tutorial : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_Tutorial";

  engine::Handle<Controller_Tutorial> m_controller;
  Controller_Tutorial* Con() const;

  void Open() override;
  void Refresh() override {}

  static void RegisterLayout();
};
