#pragma once
// Controller_Title: the title screen's logic. Each opening (InitTitle)
// shows "-" and the base student count, asks the web for the region
// ("Req_0002") and the server time ("Req_0003"), shows the sound switch as
// it is and plays the title music. A tap (OnStartGame) passes the gates in
// order: consent, launch date, play permission, then the tutorial (first
// time) or the start screen.
//
// Switches, the base count and the addresses are settings (resources/
// settings.json): title_is_gm, title_is_timelimited, title_population,
// store_page_url.
//
// The requests' answers may come after the title has gone (a Goto destroys
// it): they still write the title's run-state fields (title_region,
// title_studentsCount, title_timestamp), which the next run takes over, but
// touch no view. The title's count is never written into a running run:
// ReadyGame carries it over, like the region.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
class View;
}  // namespace engine
class AntiAddictionGate;
class ChildrenHiding;
class GameStatus;

class Controller_Title : public engine::Component {
 public:
  static constexpr std::string_view GM_SETTING = "title_is_gm";
  static constexpr std::string_view TIMELIMITED_SETTING = "title_is_timelimited";
  static constexpr std::string_view POPULATION_SETTING = "title_population";
  static constexpr std::string_view STORE_URL_SETTING = "store_page_url";
  static constexpr std::string_view TUTORIAL_SCREEN = "Mission_Tutorial";
  static constexpr std::string_view RECORD_WINDOW = "Window_Highscore";
  static constexpr int LAUNCH_YEAR = 2023, LAUNCH_MONTH = 1, LAUNCH_DAY = 14;
  static constexpr int USER_ID_LENGTH = 16;

  bool is_gm = false;
  bool is_timelimited = true;
  engine::Handle<AntiAddictionGate> ref_antiAddiction;
  int m_population = 250000;
  engine::Handle<engine::View> ref_tapToStart;
  engine::Handle<engine::Label> ref_region;
  engine::Handle<engine::Label> ref_population;
  // Child 0 sound off, child 1 sound on.
  engine::Handle<ChildrenHiding> ref_volumn;
  engine::Handle<engine::Label> ref_volumnText;

  // The program's run state (GameData::Status()), or the one given; every
  // later step of this title acts on it.
  void InitTitle();
  void InitTitle(GameStatus& status);
  void OnStartGame();
  void OnFuncAchievement();
  void OnFuncHighScore();
  void OnFuncAbout();
  void OnFuncSetting();
  void OnFuncSound();
  void OnEditRegion();
  // The debug corner: sets the root toggle "debug_console" and runs the
  // debug handler (the program's opens the debug console, a layer above).
  void OnDebug();
  static void SetDebugHandler(std::function<void()> handler) { DebugHandler() = std::move(handler); }
  static std::function<void()>& DebugHandler();

  // The steps of the opening (public for their tables of cases).
  void SetPopulation(int population);
  void RequestProvince();
  void CallbackProvince(const std::string& result);
  void CallbackTimestamp(const std::string& result);

  // The answers' effect on the run state; views (the live title) also show
  // them, null when the title has gone.
  static void ApplyProvince(GameStatus& status, const std::string& result, int population, Controller_Title* views);
  static void ApplyTimestamp(GameStatus& status, const std::string& result);
  // The launch date's local midnight as a Unix time.
  static int LaunchTime();
  // The sound icon and text for the switch's state.
  void ShowSound(bool on);
  // The student-count line alone.
  void ShowPopulation(int population);

 private:
  void OpenStartScreen();
  GameStatus& Status();
  GameStatus* m_status = nullptr;
};
