/*
 * Draws two tasks at random from a run's pile, shows them as offers and copies the chosen one into
 * the run's current task. Offer has to follow Open, because it supplies the panel and the run
 * state; while Status is null, Refresh, ApplyTask and ADRefresh return without doing anything. A
 * press on an offer runs OnSelectedTask, which applies the task, closes the window and redraws the
 * panel. RegisterLayout builds the views and fills the handles that the other methods read.
 */
#include "examyear/modes/Window_TaskPlan.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/run/GameData.h"
#include "examyear/data/GamePath.h"
#include "examyear/modes/Panel_Task.h"
#include "examyear/run/GameMethod.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"
#include "examyear/util/RandomUtil.h"

using engine::Label;
using engine::TextAlign;
using engine::View;

namespace {
// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
std::string ReplaceAll(std::string text, std::string_view what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}
}  // namespace

// The count goes in first and consists of digits, so it cannot introduce a second "{1}". With
// resCount 3 the text is "拿取3张{1}" after the first step.
void Prop_TaskObject::SetTask(const std::string& resID, int resCount, int award) {
  std::string text = ReplaceAll("拿取{0}张{1}", "{0}", std::to_string(resCount));
  text = ReplaceAll(text, "{1}", GameMethod::GetResIDString(resID));
  if (engine::RichLabel* l = ref_taskContent.Get()) l->SetText(text);
  if (Label* l = ref_taskAward.Get()) l->SetText(std::to_string(award));
}

void Window_TaskPlan::Open() {
  WindowNormal::Open();
  PlayOpenSound();
}

// The panel is kept as a handle that is checked on use, but Status is a plain pointer, so the run
// state must stay alive while this window uses it. Refresh comes last because it draws from
// Status.
void Window_TaskPlan::Offer(Panel_Task& task_panel) {
  panel = &task_panel;
  Status = task_panel.Status;
  Refresh();
}

void Window_TaskPlan::Refresh() {
  if (!Status) return;
  const auto& pile = Status->pileTasks;
  // Each pick is used directly as an index into the pile. If fewer than two come back, the
  // remaining slot keeps its earlier content.
  std::vector<int> picks = RandomUtil::RandomMultiple(2, 0, static_cast<int>(pile.size()));
  for (size_t i = 0; i < picks.size() && i < ref_taskObject.size(); ++i)
    SetTask(static_cast<int>(i), pile[static_cast<size_t>(picks[i])]);
}

// The index is not checked and must be 0 or 1. The id is stored in the offer so that its button
// later takes the task shown there.
void Window_TaskPlan::SetTask(int index, const std::string& taskID) {
  Prop_TaskObject* offer = ref_taskObject[static_cast<size_t>(index)].Get();
  if (!offer) return;
  offer->TaskID = taskID;
  const Data_Task& r = GameData::GetData<Data_Task>(taskID);
  offer->SetTask(r.cond_resID.str(), r.cond_resCount, r.award_score);
  if (Label* l = offer->ref_taskTitle.Get()) l->SetText(r.title);
}

void Window_TaskPlan::OnSelectedTask(int index) {
  Prop_TaskObject* offer = ref_taskObject[static_cast<size_t>(index)].Get();
  // A slot that was never filled has an empty TaskID; pressing its button leaves the window open.
  if (!offer || offer->TaskID.empty()) return;
  // The run state changes before the panel is refreshed below, so the panel redraws with the new
  // task in place.
  ApplyTask(offer->TaskID);
  WindowDirector::s()->Close<Window_TaskPlan>();
  if (Panel_Task* p = panel.Get()) {
    p->ShowTaskBody();
    p->Refresh();
  }
}

void Window_TaskPlan::ApplyTask(const std::string& taskID) {
  if (!Status) return;
  const Data_Task& r = GameData::GetData<Data_Task>(taskID);
  ResTask& t = Status->currentTask;
  // Clear comes before the assignments so that it cannot wipe the new values. The title and award
  // are not copied; the stored id finds the row again.
  t.Clear();
  t.taskID = taskID;
  t.isGoing = true;
  t.checkRes = r.cond_resID;
  t.checkTime = r.cond_time;
  t.checkValue = r.cond_resCount;
  // This flag belongs to the panel, not to the run state: if the panel has gone, the task is still
  // applied.
  if (Panel_Task* p = panel.Get()) p->IsPublished = false;
}

void Window_TaskPlan::ADRefresh() {
  if (!Status) return;
  // The callback holds a handle instead of this, so a reward that arrives after the window has
  // gone redraws nothing. Nothing excludes the tasks just shown from the new draw.
  engine::Handle<Window_TaskPlan> self = this;
  AdDirector::s()->RequestAdReward(*Status, [self] {
    if (Window_TaskPlan* w = self.Get()) w->Refresh();
  });
}

void Window_TaskPlan::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 1060});
    auto* w = f.root->AddComponent<Window_TaskPlan>();
    w->m_content = f.content;
    w->m_btnBlank = f.blank;

    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {700, 80}, {0, -56});
    ShellKit::AddLabel(title, "选择一个任务", TypeScale::Title, Palette::Ink, TextAlign::MiddleCenter, true);
    View* hint = ShellKit::Place(f.panel, "Hint", {0.5f, 1}, {700, 50}, {0, -136});
    ShellKit::AddLabel(hint, "完成任务可获得奖励分", TypeScale::Hint, Palette::InkSoft, TextAlign::MiddleCenter);

    for (int i = 0; i < 2; ++i) {
      // The rows sit at -210 and -540: a step of 330 with a height of 300 leaves a gap of 30.
      View* well = ShellKit::Place(f.panel, "Task" + std::to_string(i), {0.5f, 1}, {760, 300},
                                   {0, -210 - 330.0f * static_cast<float>(i)});
      ShellKit::AddSliced(well, "Textures/UI/panel_small", 64, 64, 64, 76)->color = Palette::Cream;
      auto* offer = well->AddComponent<Prop_TaskObject>();
      View* t = ShellKit::Place(well, "Title", {0, 1}, {440, 60}, {50, -40});
      Label* tl = ShellKit::AddLabel(t, "", TypeScale::Button, Palette::Ink, TextAlign::MiddleLeft, true);
      tl->wrap = false;
      offer->ref_taskTitle = tl;
      View* c = ShellKit::Place(well, "Content", {0, 1}, {440, 80}, {50, -110});
      auto* rich = c->AddComponent<engine::RichLabel>();
      rich->fontSize = TypeScale::Button;
      rich->color = Palette::InkSoft;
      rich->alignment = TextAlign::MiddleLeft;
      rich->wrap = false;
      offer->ref_taskContent = rich;
      View* a = ShellKit::Place(well, "Award", {0, 0}, {440, 60}, {50, 40});
      ShellKit::AddLabel(a, "奖励分", TypeScale::Hint, Palette::InkSoft, TextAlign::MiddleLeft)->wrap = false;
      View* av = ShellKit::Place(a, "Value", {0, 0.5f}, {200, 60}, {120, 0});
      Label* al = ShellKit::AddLabel(av, "", TypeScale::Button, Palette::SunriseDeep, TextAlign::MiddleLeft, true);
      al->wrap = false;
      offer->ref_taskAward = al;
      ShellKit::KitButton take = ShellKit::AddButton(well, "ButtonTake", ShellKit::ButtonStyle::Primary, {1, 0.5f},
                                                     {220, 110}, {-40, 0}, "接受");
      engine::Handle<Window_TaskPlan> hw = w;
      // i is captured by value because the loop variable is gone when the button is pressed. It
      // must match the slot in ref_taskObject that receives this offer.
      take.button->onClick.Add([hw, i] {
        if (Window_TaskPlan* win = hw.Get()) win->OnSelectedTask(i);
      });
      w->ref_taskObject[static_cast<size_t>(i)] = offer;
    }
    ShellKit::KitButton ad = ShellKit::AddButton(f.panel, "ButtonAD", ShellKit::ButtonStyle::Ad, {0.5f, 0},
                                                 {400, 120}, {0, 60}, "换一批");
    ad.button->onClick.Add(ShellKit::Call(w, &Window_TaskPlan::ADRefresh));
    // A member of a local is not moved implicitly on return, so the root is handed over
    // explicitly.
    return std::move(f.root);
  });
}
