/*
 * Builds the task note and runs its cycle of offer, progress and payment from Refresh. Refresh
 * first pays a task marked done, then asks for a new offer if none is going, and last fills the
 * labels from the task's record. The task lives in the run state handed to Init, so Refresh does
 * nothing before Init. IsPublished, kept on the panel, holds back a second offer. Init and each
 * new offer hide the note, and ShowTaskBody brings it back.
 */
#include "examyear/modes/Panel_Task.h"

#include "engine/log/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/run/GameData.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/run/GameMethod.h"
#include "examyear/run/IntMath.h"
#include "examyear/shell/ErrandUtil.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::Label;
using engine::TextAlign;
using engine::View;

Panel_Task* Panel_Task::Create(View* parent, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position) {
  View* holder = ShellKit::Place(parent, "Panel_Task", anchor, size, position);
  auto* panel = holder->AddComponent<Panel_Task>();
  View* body = ShellKit::Stretch(holder, "TaskBody");
  ShellKit::AddSliced(body, "Textures/UI/task_panel", 64, 44, 40, 40);
  panel->ref_taskBody = body;

  // Left: what the task is; right: the progress and the award. The note's
  // text area starts at x 70, under the tape strip's 44 units.
  View* tag = ShellKit::Place(body, "Tag", {0, 0.5f}, {150, 44}, {70, 34});
  ShellKit::AddLabel(tag, "当前任务", TypeScale::Caption, Palette::InkSoft, TextAlign::MiddleLeft, true)->wrap = false;
  View* title = ShellKit::Place(body, "Title", {0, 0.5f}, {300, 60}, {70, -22});
  Label* titleLabel = ShellKit::AddLabel(title, "", 42, Palette::Ink, TextAlign::MiddleLeft, true);
  // A long title is cut off within its 300 units instead of wrapping onto a second line.
  titleLabel->wrap = false;
  titleLabel->truncate = true;
  panel->ref_titleText = titleLabel;

  View* icon = ShellKit::Place(body, "CondRes", {0.5f, 0.5f}, {90, 90}, {-20, -8});
  auto* rich = icon->AddComponent<engine::RichLabel>();
  rich->fontSize = TypeScale::Heading;
  rich->spriteScale = 1.3f;
  rich->alignment = TextAlign::MiddleCenter;
  rich->wrap = false;
  panel->ref_condResRich = rich;
  View* prog = ShellKit::Place(body, "CondProg", {0.5f, 0.5f}, {150, 70}, {100, -8});
  Label* progLabel = ShellKit::AddLabel(prog, "", TypeScale::Figure, Palette::Ink, TextAlign::MiddleLeft, true);
  progLabel->wrap = false;
  panel->ref_condProgText = progLabel;

  View* award = ShellKit::Place(body, "Award", {1, 0.5f}, {200, 110}, {-40, -8});
  // The award's plate is a button picture tinted gold; it has no click handler of its own.
  ShellKit::AddSliced(award, "Textures/UI/button_primary", 60, 40, 60, 54)->color = Palette::Gold;
  View* awardCaption = ShellKit::Place(award, "Caption", {0.5f, 1}, {180, 36}, {0, -10});
  Label* awardCaptionLabel =
      ShellKit::AddLabel(awardCaption, "奖励分", TypeScale::Tiny, Palette::Ink, TextAlign::MiddleCenter, true);
  awardCaptionLabel->wrap = false;
  View* awardValue = ShellKit::Place(award, "Value", {0.5f, 0}, {180, 56}, {0, 18});
  Label* awardLabel =
      ShellKit::AddLabel(awardValue, "", TypeScale::Button, Palette::Ink, TextAlign::MiddleCenter, true);
  awardLabel->wrap = false;
  panel->ref_awardText = awardLabel;
  return panel;
}

void Panel_Task::Init(GameStatus& game_status) {
  Status = &game_status;
  if (View* body = ref_taskBody.Get()) body->SetActive(false);
  // This clears the record inside the run state itself, so a task that game_status already carried
  // is dropped without being paid.
  Status->currentTask.Clear();
}

void Panel_Task::Refresh() {
  if (!Status) return;
  ResTask& t = Status->currentTask;
  // Payment comes first because Reward clears the record, which lets this same call go on to the
  // next offer.
  if (t.isDone) Reward();
  if (!t.isGoing) PublishNewTask();
  // Without a task id there is no record to look up, so the labels keep their last text.
  if (t.taskID.empty()) return;
  const Data_Task& r = GameData::GetData<Data_Task>(t.taskID);
  if (Label* l = ref_awardText.Get()) l->SetText(std::to_string(r.award_score));
  if (engine::RichLabel* l = ref_condResRich.Get()) l->SetText(GameMethod::GetResIDString(r.cond_resID));
  // checkValue holds what is still to be taken, not what was taken, hence the subtraction: with 5
  // needed and checkValue 2 the label reads "3/5".
  if (Label* l = ref_condProgText.Get())
    l->SetText(std::to_string(IntMath::Sub(r.cond_resCount, t.checkValue)) + "/" + std::to_string(r.cond_resCount));
  if (Label* l = ref_titleText.Get()) l->SetText(r.title);
}

void Panel_Task::Reward() {
  if (!Status) return;
  GameStatus& s = *Status;
  ResTask& t = s.currentTask;
  if (t.taskID.empty()) {
    engine::Log::Warning("[Panel_Task.Reward] currentTask.taskID == \"\"; nothing paid.");
    t.Clear();
    return;
  }
  s.finishTaskCount = IntMath::Add(s.finishTaskCount, 1);
  // No refresh: the score panel is refreshed right after this one.
  GameMethod::AddScore(s, GameData::GetData<Data_Task>(t.taskID).award_score, false);
  // The award above is looked up by the task's id, so the record can only be cleared after it.
  // Clearing also keeps the next refresh from paying the same task again.
  t.Clear();
}

void Panel_Task::PublishNewTask() {
  // Refresh calls this whenever no task is going, which includes the time an offer is waiting or
  // open; the flag lets only the first of those calls through.
  if (IsPublished) return;
  IsPublished = true;
  if (View* body = ref_taskBody.Get()) body->SetActive(false);
  if (IsReadyToOpenTaskWindow()) {
    OpenTaskWindow();
    return;
  }
  // The wait belongs to the window service, so it outlives this panel's
  // refreshes and runs while the panel is hidden.
  engine::Handle<Panel_Task> self = this;
  // The condition also turns true once the panel is gone, which ends the wait instead of leaving
  // it to check forever. The action then finds the handle empty and opens nothing.
  ErrandUtil::Wait([self] { return !self.Get() || self.Get()->IsReadyToOpenTaskWindow(); },
                   [self] {
                     if (Panel_Task* p = self.Get()) p->OpenTaskWindow();
                   })
      .StartOn(WindowDirector::s());
}

void Panel_Task::ShowTaskBody() {
  if (View* body = ref_taskBody.Get()) body->SetActive(true);
}

bool Panel_Task::IsReadyToOpenTaskWindow() const {
  WindowDirector* d = WindowDirector::Existing();
  // A missing director counts as ready, since no window can be open without one.
  return !d || !d->Current.Get();
}

void Panel_Task::OpenTaskWindow() {
  if (Window_TaskPlan* w = WindowDirector::s()->Open<Window_TaskPlan>()) w->Offer(*this);
}
