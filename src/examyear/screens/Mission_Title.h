#pragma once
// Mission_Title: the title screen, the home of the program. Opening it runs
// the standard opening and then Controller_Title::InitTitle. The screen's
// view also holds the play-permission gate (AntiAddictionGate), which
// initialises the service at its first activation in the program.
//
// Layout "Prefabs/Missions/Mission_Title" (1080 x 1920, y up), bottom to top
// of the drawing order:
//   Background   sunrise over the school
//   TapToStart   the full-screen tap area (OnStartGame) with the breathing
//                prompt on the path
//   Header       the emblem, the game's name and its line
//   Region       the exam-hall plate: hall name and student count
//                (OnEditRegion)
//   Functions    the function row: achievements, records, about, settings,
//                sound
//   ButtonDebug  an unmarked corner at the top left (OnDebug)
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/shell/MissionBase.h"

class Controller_Title;

class Mission_Title : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_Title";

  engine::Handle<Controller_Title> m_controller;
  Controller_Title* Con() const;

  void Open() override;

  static void RegisterLayout();
};
