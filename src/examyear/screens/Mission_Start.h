#pragma once
// Mission_Start: the start screen, where the player names the student,
// picks an avatar and a study focus (Controller_Start), then starts the run.
// The title reaches it by Call, so the back operation returns to the title;
// reached from the tutorial's end (TutorialEnd; the tutorial's closing button
// calls it by name and hands over through ITutorialHandOver, which also
// prepares a fresh run) the back operation goes to the title by Goto and
// reports that the player left the game.
// On the first frame after the screen is first shown the ad network is set
// up (AdDirector::SetupAdSdk).
//
// Layout "Prefabs/Missions/Mission_Start" (1080 x 1920, y up):
//   Background   the classroom
//   Header       the screen's title and the back button (ButtonBack)
//   Form         the paper panel on the wall: Avatar (ButtonProfile, the
//                picture, "更换形象"), Name (the input NameInput and
//                ButtonRandomName), Focus (FocusHumanity, FocusScience)
//   ButtonStart  "开始高三"
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/shell/MissionBase.h"
#include "examyear/tutorial/ITutorialHandOver.h"

class Controller_Start;

class Mission_Start : public MissionBase, public ITutorialHandOver {
 public:
  static constexpr std::string_view TypeName = "Mission_Start";

  bool tutorial_end = false;
  engine::Handle<Controller_Start> m_controller;
  Controller_Start* Con() const;

  void Open() override;
  void Refresh() override;
  void TutorialEnd() { tutorial_end = true; }
  // From the tutorial's closing button: TutorialEnd, then a fresh run
  // (Controller_Start::ReadyGame).
  void TakeOverFromTutorial() override;
  void OperationReturn() override;
  // Esc takes the header's back button.
  bool TakeWayBack() override {
    OperationReturn();
    return true;
  }

  static void RegisterLayout();

 private:
  bool m_adsAsked = false;
};
