#pragma once
// Mission_ExamEnd: the exam end screen, called over the game screen so that
// the run lives on underneath for a retake. Opening it hands the run state
// to its controller, sets the resource panel up and shows the result;
// a refresh shows it again.
//
// Layout "Prefabs/Missions/Mission_ExamEnd" (1080 x 1920, y up): the exam
// hall behind a score sheet (score, star grade, lines, same-score count,
// province rank), the final resources, and the buttons: the buffs of the
// run ("我的加分卡"), the retake ("复读高四", a rewarded video) and the
// application ("填报志愿").
#include "examyear/shell/MissionBase.h"

class Controller_ExamEnd;

class Mission_ExamEnd : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_ExamEnd";

  engine::Handle<Controller_ExamEnd> m_controller;
  Controller_ExamEnd* Con() const;

  void Open() override;
  void Refresh() override;

  static void RegisterLayout();
};
