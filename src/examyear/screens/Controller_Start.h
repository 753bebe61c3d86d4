#pragma once
// Controller_Start: the start screen's logic: the student's name, avatar
// and study focus, written into the run state, then the game screen.
//
// ReadyGame prepares a new run (ReadyStatus) and shows the focus groups for
// the focus it sets (science), so what is shown matches what is chosen. The
// name input keeps what was typed for an earlier run. The name is taken
// exactly as typed; the input's limit counts characters (code points), and
// the name is shown by plain labels, so markup in it stays text.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class OpacityGroup;
class TextInput;
}  // namespace engine
class GameStatus;

class Controller_Start : public engine::Component {
 public:
  static constexpr int FOCUS_SCIENCE = 1;
  static constexpr int FOCUS_HUMANITY = 0;
  static constexpr float FOCUS_DIM_ALPHA = 0.2f;
  static constexpr int NAME_LIMIT = 8;
  static constexpr std::string_view DEFAULT_PROFILE = "ui_profile_default";

  engine::Handle<engine::Image> ref_profile;
  engine::Handle<engine::TextInput> ref_nameInput;
  engine::Handle<engine::OpacityGroup> ref_focusHumanityGroup;
  engine::Handle<engine::OpacityGroup> ref_focusScienceGroup;

  // On the program's run state (GameData::Status()), or the one given; the
  // screen's later steps act on it.
  void ReadyGame();
  void ReadyGame(GameStatus& status);
  void Refresh();
  void OnSelectFocus(int focus);
  void OnRandomName();
  void OnRandomProfile();
  void OnStartExam();

  // A new run's player fields: science, a cleared run, the title's region,
  // server time (kept from Clear when the title had none) and student count
  // (kept when the title showed none), no avatar.
  static void ReadyStatus(GameStatus& status);

 private:
  void ShowFocus(int focus);
  GameStatus& Status();
  GameStatus* m_status = nullptr;
};
