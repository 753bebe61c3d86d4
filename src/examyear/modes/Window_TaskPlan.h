#pragma once
// Window_TaskPlan: the offer of two tasks from a run's pileTasks. Each
// offer (Prop_TaskObject) reads "拿取{count}张{icon}" with its award and a
// button that takes it; the rewarded-video button draws two new offers.
//
// The task panel that opens the window hands itself over (Offer): the
// offers are drawn from, and the chosen task taken into, that panel's run
// state.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "examyear/shell/WindowNormal.h"

namespace engine {
class Label;
class RichLabel;
}  // namespace engine
class GameStatus;
class Panel_Task;

class Prop_TaskObject : public engine::Component {
 public:
  engine::Handle<engine::RichLabel> ref_taskContent;
  engine::Handle<engine::Label> ref_taskAward;
  engine::Handle<engine::Label> ref_taskTitle;
  std::string TaskID;

  void SetTask(const std::string& resID, int resCount, int award);
};

class Window_TaskPlan : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_TaskPlan";

  std::array<engine::Handle<Prop_TaskObject>, 2> ref_taskObject;
  engine::Handle<Panel_Task> panel;
  // The run state offered from; the panel's, set by Offer.
  GameStatus* Status = nullptr;

  void Open() override;
  // Esc does nothing: a task is chosen with one of the offers.
  bool OnBack() override { return true; }
  // Right after Open: the panel's state is offered from (Refresh).
  void Offer(Panel_Task& task_panel);
  // Two distinct random entries of pileTasks as the two offers.
  void Refresh() override;
  void SetTask(int index, const std::string& taskID);
  // The offer's button: takes it, closes, shows and refreshes the panel.
  void OnSelectedTask(int index);
  void ApplyTask(const std::string& taskID);
  // The rewarded-video button: two new offers after the reward.
  void ADRefresh();

  static void RegisterLayout();
};
