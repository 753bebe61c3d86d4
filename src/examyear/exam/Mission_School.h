#pragma once
// Mission_School: the school list screen, called over the exam end screen;
// its return goes back there. Every opening starts afresh (filter, page)
// with the grade of the sitting.
//
// Layout "Prefabs/Missions/Mission_School" (1080 x 1920, y up): the header
// (back, title, the filter button "地区筛选"), the grade banner, five lines,
// the pager ("上一页", "{0}/{1}", "下一页"), and the filter panel over
// everything: a dimmed cover (a tap closes it) and the side bar of options.
#include "examyear/shell/MissionBase.h"

class Controller_School;
class GameStatus;

namespace engine {
class Image;
}

class Mission_School : public MissionBase {
 public:
  static constexpr std::string_view TypeName = "Mission_School";

  engine::Handle<Controller_School> m_controller;
  engine::Handle<engine::Image> ref_gradeStar;
  Controller_School* Con() const;
  // The run state the list is drawn for: the exam end hands its own on
  // before the screen opens.
  void Start(GameStatus& status) { m_status = &status; }

  void Open() override;
  // Esc takes the header's return button.
  bool TakeWayBack() override {
    OperationReturn();
    return true;
  }
  void Refresh() override;

  static void RegisterLayout();

 private:
  GameStatus* m_status = nullptr;
};
