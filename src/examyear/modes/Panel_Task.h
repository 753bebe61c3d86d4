#pragma once
// Panel_Task: the running task, a sticky note at the foot of the game
// screen: the resource to take (its inline icon), the progress
// "taken/needed" and the award. Its Refresh runs the task cycle:
//   no task -> offer (Window_TaskPlan, once no other window is open) ->
//   choice (ApplyTask) -> gains counted by GameMethod::AddRes -> done ->
//   next refresh: Reward (award into attachedScore, through
//   GameMethod::AddScore so the score follows) and a new offer.
//
// - The panel runs the cycle on the run state it was set up with
//   (Init(status)); its offers are drawn from and taken into that state.
//
// - An offer that finds another window open (a node's message) waits on the
//   window service, checking once per frame, and opens in the first frame
//   no window is open.
// - A done record without a task id (possible only if something marked the
//   empty record done) pays nothing: the award needs a task.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"

namespace engine {
class Label;
class RichLabel;
}  // namespace engine
class GameStatus;

class Panel_Task : public engine::Component {
 public:
  engine::Handle<engine::View> ref_taskBody;
  engine::Handle<engine::RichLabel> ref_condResRich;
  engine::Handle<engine::Label> ref_condProgText;
  engine::Handle<engine::Label> ref_awardText;
  engine::Handle<engine::Label> ref_titleText;
  bool IsPublished = false;
  // The run state followed; set by Init.
  GameStatus* Status = nullptr;

  static Panel_Task* Create(engine::View* parent, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position);

  // Follows game_status: hides the panel and clears its running task
  // (IsPublished kept).
  void Init(GameStatus& game_status);
  void Refresh();
  void Reward();
  void PublishNewTask();
  void ShowTaskBody();
  bool IsReadyToOpenTaskWindow() const;
  void OpenTaskWindow();
  void ItemReplace() {}
};
