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
//   Panel_Mode       the deal-mode area, 1000 x 1090 (CardTable: 840 x 1080,
//                    three rows of three cards at 0.82 scale); filled by the
//                    mode panel builder
//   Panel_Task       the running task
//   AwardParent      the layer the picked cards fly in, over everything
#include <functional>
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
  // The next Open starts a new run.
  void ResetGame() { isReset = true; }

  void Open() override;
  void Refresh() override;

  // Fills the "Panel_Mode" container when the layout is built: the deal-mode
  // panel (an IPanelMode component, found by the controller under the
  // container) and its mode views. Set by the modes module before the first
  // game screen is built; without one the area stays empty.
  using ModePanelBuilder = std::function<void(engine::View* panelMode, Controller_Game& controller)>;
  static ModePanelBuilder& ModePanelBuilderHook();
  static void SetModePanelBuilder(ModePanelBuilder builder) { ModePanelBuilderHook() = std::move(builder); }

  // Registers the screen's layout and the task window's.
  static void RegisterLayout();
};
