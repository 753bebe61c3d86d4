/*
 * Prepares the run state for a new game and fills it from the start screen's inputs. ReadyGame
 * binds the GameStatus that the handlers reach through Status(), resets it and then brings the
 * focus groups and the picture in line with it. Avatar and focus are written to that state as they
 * are chosen, while the name stays in the text input until OnStartExam reads it. OnStartExam moves
 * on to the game screen only with both an avatar and a name.
 */
#include "examyear/screens/Controller_Start.h"

#include "engine/log/Log.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/TextInput.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/run/GameData.h"
#include "examyear/screens/Window_Profiles.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/util/RandomUtil.h"

void Controller_Start::ReadyStatus(GameStatus& status) {
  status.focusType = FOCUS_SCIENCE;
  // Clear gives the status a fresh world time, so the title's timestamp has to be copied after it.
  // The title_ fields are still read below and therefore must survive Clear.
  status.Clear();
  status.region = status.title_region;
  // Without a server time the run keeps the world time Clear gave it.
  if (status.title_timestamp != 0) status.timestamp = status.title_timestamp;
  if (status.title_studentsCount > 0) status.studentsCount = status.title_studentsCount;
  // An empty path is what OnStartExam tests for, so each new run asks for an avatar again.
  status.profilePath.clear();
}

void Controller_Start::ReadyGame() { ReadyGame(GameData::Status()); }

// Falls back to the program's state when a handler runs before ReadyGame. The pointer is not
// owned, so a status passed in has to outlive its use here.
GameStatus& Controller_Start::Status() {
  if (!m_status) m_status = &GameData::Status();
  return *m_status;
}

// ReadyStatus goes before the two display calls because they show what it has just written.
void Controller_Start::ReadyGame(GameStatus& status) {
  m_status = &status;
  ReadyStatus(status);
  ShowFocus(status.focusType);
  Refresh();
}

// With an empty path the default picture is shown but not stored, so it does not count as a chosen
// avatar.
void Controller_Start::Refresh() {
  const std::string& path = Status().profilePath;
  if (engine::Image* img = ref_profile.Get())
    img->sprite = ResourceManager::LoadProfile(path.empty() ? DEFAULT_PROFILE : std::string_view(path));
}

void Controller_Start::OnSelectFocus(int focus) {
  Status().focusType = focus;
  ShowFocus(focus);
}

// Any value other than FOCUS_SCIENCE lights the humanities group: 1 gives alphas 0.2 and 1, 0
// gives 1 and 0.2.
void Controller_Start::ShowFocus(int focus) {
  const bool science = focus == FOCUS_SCIENCE;
  if (engine::OpacityGroup* g = ref_focusHumanityGroup.Get()) g->alpha = science ? FOCUS_DIM_ALPHA : 1.0f;
  if (engine::OpacityGroup* g = ref_focusScienceGroup.Get()) g->alpha = science ? 1.0f : FOCUS_DIM_ALPHA;
}

void Controller_Start::OnRandomName() {
  const auto& names = GameData::GetData<Data_Surname>();
  const Data_Surname* surnames = names.Dict.find("Sur_0001");
  const Data_Surname* given = names.Dict.find("Sur_0003");
  // Both lists are checked before anything is drawn, so the input never receives half a name.
  if (!surnames || !given || surnames->content.empty() || given->content.empty()) {
    engine::Log::Warning("[Controller_Start.OnRandomName] a name list (Sur_0001, Sur_0003) is missing or empty; "
                         "the name is left as it is.");
    return;
  }
  std::string name = RandomUtil::RandomList(surnames->content).str() + RandomUtil::RandomList(given->content).str();
  if (engine::TextInput* input = ref_nameInput.Get()) input->SetText(name);
}

// The window gets the same state pointer, so it works on the run that OnStartExam will check.
void Controller_Start::OnRandomProfile() {
  if (Window_Profiles* w = WindowDirector::s()->Open<Window_Profiles>()) w->m_status = &Status();
}

void Controller_Start::OnStartExam() {
  GameStatus& status = Status();
  if (status.profilePath.empty()) {
    OverlayDirector::s()->Log("请选择形象");
    return;
  }
  engine::TextInput* input = ref_nameInput.Get();
  // A missing input reads as an empty name and is refused below like one.
  const std::string name = input ? input->Text() : std::string();
  if (name.empty()) {
    OverlayDirector::s()->Log("请填写姓名");
    return;
  }
  status.playerName = name;
  // The game screen's reset opening starts the run on the program's state.
  if (Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>()) game->ResetGame();
}
