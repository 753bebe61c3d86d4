#pragma once
// Window_Setting: the settings window: the master sound switch, the record
// window, the game's store page, and (from the game and tutorial screens)
// the way back to the title. The title screen hides the return button after
// opening it (SetReturnTitle(false)).
//
// The sound icon and label show the master switch: read when the window
// opens, updated when its sound button toggles it.
//
// The record window and the title screen belong to folders above the shell:
// "最高纪录" opens RECORD_WINDOW and "返回标题" goes (Goto) to TITLE_SCREEN by
// their registry names. Until their layouts are registered the directors log
// the missing layout and refuse, and nothing else happens. A move to the
// title that is accepted reports that the player left the game through the
// leave-game handler, which the play-time gate's folder (above the shell)
// installs with SetLeaveGameHandler.
#include <functional>
#include <string_view>

#include "examyear/shell/WindowNormal.h"
#include "examyear/ui/ChildrenHiding.h"

namespace engine {
class Label;
}

class Window_Setting : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_Setting";
  static constexpr const char* SOUND_OFF_TEXT = "声音关";
  static constexpr const char* SOUND_ON_TEXT = "声音开";
  // The setting that holds the store page address of the about button.
  static constexpr std::string_view STORE_URL_SETTING = "store_page_url";
  static constexpr std::string_view RECORD_WINDOW = "Window_Highscore";
  static constexpr std::string_view TITLE_SCREEN = "Mission_Title";

  static constexpr float PANEL_WIDTH = 860;
  static constexpr float PANEL_HEIGHT = 910;
  static constexpr float ROW_STEP = 160;

  engine::Handle<engine::View> ref_panel;
  engine::Handle<engine::View> ref_returnTitle;
  // Shows exactly one child: 0 sound off, 1 sound on.
  engine::Handle<ChildrenHiding> ref_volumn;
  engine::Handle<engine::Label> ref_volumnText;

  void SetReturnTitle(bool state);
  void OnCloseWindow();
  void OnReturnTitle();
  void OnFuncHighScore();
  void OnFuncAbout();
  void OnFuncSound();

  void Open() override;

  // The sound icon (child 1 on, 0 off) and label for the switch's state.
  void ShowSound(bool on);

  // Called after "返回标题" has started the move to the title; none by default.
  static void SetLeaveGameHandler(std::function<void()> handler) { LeaveGameHandler() = std::move(handler); }
  static std::function<void()>& LeaveGameHandler();

  static void RegisterLayout();
};
