/*
 * Shows the outcome of an exam and offers the ways on from it: a retake after a rewarded ad, the
 * school list or the piles window. Start stores the run state that the other methods work on, so
 * it has to come first; without it they change nothing. Refresh keeps the drawn result together
 * with the node it belongs to, and writes the grade into the run state for the school list.
 */
#include "examyear/exam/Controller_ExamEnd.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/exam/Mission_School.h"
#include "examyear/exam/Prop_SchoolItem.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/ErrandUtil.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"

// Keeps a pointer, not a copy, so the run state must outlive its use here.
void Controller_ExamEnd::Start(GameStatus& status) { m_status = &status; }

void Controller_ExamEnd::InitRes() {
  if (Panel_Res* panel = ref_panelRes.Get(); panel && m_status) {
    panel->InitRun(*m_status);
    panel->Refresh();
  }
}

// The comparison is strict: with 12 run nodes, index 11 can still retake and index 12 can't.
bool Controller_ExamEnd::CanRetake() const { return m_status && m_status->time_index < GameMethod::RunNodeCount(); }

void Controller_ExamEnd::Refresh() {
  if (!m_status) {
    engine::Log::Error("[Controller_ExamEnd.Refresh] the screen was opened without a run state.");
    return;
  }
  GameStatus& s = *m_status;
  // Sit runs only when there is no result yet or the node index has changed, so repeated refreshes
  // show the same numbers.
  if (!m_result || m_sittingNode != s.time_index) {
    m_result = ExamRules::Sit(s, GameData::GetData<Data_Rank>(), m_curve);
    m_sittingNode = s.time_index;
  }
  const ExamResult& r = *m_result;
  s.rankStar = r.grade;  // the school list reads the grade of this sitting
  if (engine::Label* l = ref_myScore.Get()) l->SetText(std::to_string(r.score));
  if (engine::Image* star = ref_rankStar.Get()) {
    star->sprite = Prop_SchoolItem::LoadRankStar(r.grade);
    // Comes after the sprite is assigned, because the size is taken from the new sprite.
    star->SetNativeSize();
  }
  if (engine::Label* l = ref_univLine.Get()) l->SetText(std::to_string(r.univLine));
  if (engine::Label* l = ref_collLine.Get()) l->SetText(std::to_string(r.collLine));
  if (engine::Label* l = ref_samePeople.Get()) l->SetText(std::to_string(r.same));
  if (engine::Label* l = ref_provinceIndex.Get()) l->SetText(std::to_string(r.rank));
  if (engine::View* retake = ref_buttonRetake.Get()) retake->SetActive(CanRetake());
}

void Controller_ExamEnd::ButtonRetake() {
  engine::Log::Info("复读高四");
  if (!CanRetake()) return;
  // The reward may arrive after this component is gone, so the callback holds a handle and looks
  // the controller up again instead of capturing this.
  engine::Handle<Controller_ExamEnd> self = this;
  AdDirector::s()->RequestAdReward(*m_status, [self] {
    Controller_ExamEnd* c = self.Get();
    GameStatus* status = c ? c->m_status : nullptr;
    MissionDirector* director = MissionDirector::s();
    // A reward verified after the player has left the exam end (the school
    // list on top, or another run) retakes nothing.
    if (!c || MissionDirector::CurrentScreen() != c->GetView()->GetComponent<MissionBase>()) {
      engine::Log::Warning("[Controller_ExamEnd.ButtonRetake] the reward came after the exam end was left.");
      return;
    }
    director->Return();
    Mission_Game* game = nullptr;
    if (!status || !MissionDirector::TryGetMission<Mission_Game>(std::string(Mission_Game::TypeName), game)) return;
    // Return may not have brought the game screen up yet, so the move to the next node waits until
    // that screen is current. The callback captures the status pointer itself and no longer needs
    // this controller.
    ErrandUtil::Wait(
        [] {
          MissionBase* current = MissionDirector::CurrentScreen();
          return current && current->Name == Mission_Game::TypeName;
        },
        [status] {
          GameMethod::NextTimeNode(*status, true);
          status->isEnd = false;
        })
        .StartOn(director);
  });
}

void Controller_ExamEnd::ButtonApplication() {
  if (!m_status) return;
  // Start is skipped when Call yields no screen.
  if (Mission_School* school = MissionDirector::s()->Call<Mission_School>()) school->Start(*m_status);
}

void Controller_ExamEnd::OnOpenWindow_Piles() {
  if (!m_status) return;
  if (Window_Piles* w = WindowDirector::s()->Open<Window_Piles>()) w->SetData(m_status->buffList);
}
