/*
 * Opens the title screen and answers its taps. InitTitle binds the run state, shows a placeholder
 * region and the base student count at once, and then asks the web for the region and the server
 * time. The answers end in the static Apply functions, which write the title_ fields of the state
 * and touch labels only while a title is alive. OnStartGame is a chain of early returns, so each
 * gate is reached only after the earlier ones have let the tap through.
 */
#include "examyear/screens/Controller_Title.h"

#include <ctime>
#include <exception>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/DataError.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/Settings.h"
#include "examyear/net/RequestTask.h"
#include "examyear/net/TimeManager.h"
#include "examyear/net/WebRequestDirector.h"
#include "examyear/run/GameData.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/ui/ChildrenHiding.h"
#include "examyear/util/RandomUtil.h"

void Controller_Title::InitTitle() { InitTitle(GameData::Status()); }

// Binds to the program's state on first use if InitTitle has not chosen one; the pointer then
// stays until the next InitTitle.
GameStatus& Controller_Title::Status() {
  if (!m_status) m_status = &GameData::Status();
  return *m_status;
}

// The placeholder and the base count are set before the requests go out. In the other order, an
// answer arriving early would be overwritten by them.
void Controller_Title::InitTitle(GameStatus& status) {
  m_status = &status;
  if (engine::Label* l = ref_region.Get()) l->SetText("-");
  SetPopulation(m_population);
  RequestProvince();
  // The switch may have been turned in the settings window meanwhile.
  ShowSound(UIAudioManager::s()->Active());
  UIAudioManager::s()->PlayMusic("Title");
}

// Writing the base count to the state as well means that a start before any answer, or with no
// province recognised, still carries a number over: 250000 with the default m_population.
void Controller_Title::SetPopulation(int population) {
  ShowPopulation(population);
  Status().title_studentsCount = population;
}

void Controller_Title::ShowPopulation(int population) {
  if (engine::Label* l = ref_population.Get()) l->SetText("当前考场人数：" + std::to_string(population));
}

void Controller_Title::RequestProvince() {
  // Weak: the answers may come after a Goto has destroyed this title.
  engine::Handle<Controller_Title> self = this;
  // Copied by value because the callback may run when this title, and its m_population, no longer
  // exist.
  const int population = m_population;
  // The program's run state outlives the title and the requests (they are
  // cancelled with the root that owns both).
  GameStatus* status = &Status();
  // One try covers both requests: a DataError from the first also skips the second. The title then
  // stays usable with "-" and the base count.
  try {
    WebRequestDirector::Request("Req_0002", [self, population, status](const std::string& result) {
      if (Controller_Title* c = self.Get())
        c->CallbackProvince(result);
      else
        ApplyProvince(*status, result, population, nullptr);
    });
    // The server time has no label on the title, so this answer needs neither the views nor the
    // count.
    WebRequestDirector::Request("Req_0003", [self, status](const std::string& result) {
      if (Controller_Title* c = self.Get())
        c->CallbackTimestamp(result);
      else
        ApplyTimestamp(*status, result);
    });
  } catch (const DataError& e) {
    engine::Log::Error(std::string("[Controller_Title.RequestProvince] ") + e.what());
  }
}

void Controller_Title::CallbackProvince(const std::string& result) {
  ApplyProvince(Status(), result, m_population, this);
}

void Controller_Title::CallbackTimestamp(const std::string& result) { ApplyTimestamp(Status(), result); }

// The answer is searched as plain text for each province's name, whatever its format. Without a
// match the state and the labels stay as they were.
void Controller_Title::ApplyProvince(GameStatus& status, const std::string& result, int population,
                                     Controller_Title* views) {
  engine::Log::Info("[Controller_Title.CallbackProvince]= " + RequestTask::LogExcerpt(result));
  // Every name found applies in table order; the last one stays.
  for (const auto& [id, province] : GameData::GetData<Data_Province>().Dict) {
    // An empty name would be found in every text, so such a record has to be skipped before the
    // search.
    if (province.name.empty() || result.find(province.name.view()) == std::string::npos) continue;
    status.title_region = std::string(id);
    // renshu_offset counts in units of ten thousand. With a base of 250000, an offset of 3 and a
    // draw of 4567 the result is 250000 + 30000 + 4567 = 284567. Each match starts from the base
    // again, so several matches do not add up.
    const int count = population + province.renshu_offset * 10000 + engine::Random::Range(0, 9999);
    status.title_studentsCount = count;
    if (views) {
      if (engine::Label* l = views->ref_region.Get()) l->SetText(province.name.str() + "考场");
      views->ShowPopulation(count);
    }
  }
}

void Controller_Title::ApplyTimestamp(GameStatus& status, const std::string& result) {
  engine::Log::Info("[Controller_Title.CallbackTimestamp]= " + RequestTask::LogExcerpt(result));
  // A present-day Unix time has 10 digits in seconds ("1700000000") and 13 in milliseconds
  // ("1700000000000"). The length test covers the whole answer, so an error page or a number with
  // extra characters is dropped without a warning.
  if (result.size() != 10 && result.size() != 13) return;
  try {
    // If the conversion throws, the assignment does not happen and the earlier value stays; 0 is
    // what ReadyStatus takes as no server time.
    status.title_timestamp = TimeManager::ConvertTimestamp(result);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Controller_Title.CallbackTimestamp] ignored: ") + e.what());
  }
}

// std::tm counts years from 1900 and months from 0, so 2023 becomes 123 and January 0. The zeroed
// hours give midnight, and tm_isdst = -1 lets mktime work out daylight saving. The result depends
// on the device's time zone.
int Controller_Title::LaunchTime() {
  std::tm t{};
  t.tm_year = LAUNCH_YEAR - 1900;
  t.tm_mon = LAUNCH_MONTH - 1;
  t.tm_mday = LAUNCH_DAY;
  t.tm_isdst = -1;
  return static_cast<int>(std::mktime(&t));
}

// is_gm passes the consent, date and permission gates, but the choice between tutorial and start
// screen still follows the save.
void Controller_Title::OnStartGame() {
  GameStatus& status = Status();
  Savefile<Save_Status>& save = GameData::GetSave<Save_Status>();
  if (is_gm) status.isFreeAd = true;
  // Consent is read from the save on every tap. This tap only opens the window; a later one gets
  // past here once record_privacy is set.
  if (!save.Data.record_privacy && !is_gm) {
    WindowDirector::s()->Open("Window_MessagePrivacy");
    return;
  }
  // The comparison is strict, so the game opens at the very second LaunchTime returns.
  if (is_timelimited && !is_gm && TimeManager::WorldTimeNow() < LaunchTime()) {
    OverlayDirector::s()->Log(std::to_string(LAUNCH_YEAR) + "年" + std::to_string(LAUNCH_MONTH) + "月" +
                              std::to_string(LAUNCH_DAY) + "日之后即可开始游戏");
    return;
  }
  // has_antiAddict is the play permission. While it is unset, control falls through to the gate
  // below.
  if (status.has_antiAddict || is_gm) {
    if (save.Data.record_tutorial) {
      OpenStartScreen();
    } else if (engine::Assets::HasLayout(std::string(GamePath::MissionPath) + std::string(TUTORIAL_SCREEN))) {
      MissionDirector::s()->Goto(TUTORIAL_SCREEN);
    } else {
      // Until the tutorial exists, the first play goes to the start screen.
      engine::Log::Info("[Controller_Title.OnStartGame] no tutorial screen: the start screen instead");
      OpenStartScreen();
    }
    return;
  }
  // The id is made once and saved before the gate sees it, so later starts present the same one.
  // If saving fails, the id in memory is still used for this session.
  if (save.Data.user_id.empty()) {
    save.Data.user_id = RandomUtil::SystemUserID(USER_ID_LENGTH);
    if (!save.Save()) engine::Log::Error("[Controller_Title.OnStartGame] the new user_id could not be saved.");
  }
  // Only the id's end, enough to tell players apart in a log.
  const std::string& id = save.Data.user_id;
  // A 16-character id is cut at 12, which leaves its last four. Ids of up to four characters start
  // at 0, since the unsigned subtraction would wrap for shorter ones and substr would throw.
  engine::Log::Info("[Controller_Title.OnStartGame] user_id …" + id.substr(id.size() > 4 ? id.size() - 4 : 0));
  if (AntiAddictionGate* gate = ref_antiAddiction.Get()) gate->StartUp(status, id);
}

// Call, unlike Goto, lays the start screen over the title, which is why its back button can simply
// return. Passing Status() makes the new run take over the region, time and count gathered by this
// title.
void Controller_Title::OpenStartScreen() {
  if (Mission_Start* start = MissionDirector::s()->Call<Mission_Start>())
    if (Controller_Start* c = start->Con()) c->ReadyGame(Status());
}

void Controller_Title::OnFuncAchievement() { OverlayDirector::s()->Log("成就正在开发"); }

void Controller_Title::OnFuncHighScore() { WindowDirector::s()->Open(RECORD_WINDOW); }

void Controller_Title::OnFuncAbout() {
  // An empty setting is handled like a missing one: a warning, and no attempt to open anything.
  std::string url = Settings::GetString(STORE_URL_SETTING, "");
  if (url.empty()) {
    engine::Log::Warning("[Controller_Title.OnFuncAbout] the setting " + std::string(STORE_URL_SETTING) +
                         " is missing.");
    return;
  }
  std::string error;
  if (!engine::Platform::OpenURL(url, &error)) engine::Log::Error("[Controller_Title.OnFuncAbout] " + error);
}

void Controller_Title::OnFuncSetting() {
  if (Window_Setting* w = WindowDirector::s()->Open<Window_Setting>()) w->SetReturnTitle(false);
}

void Controller_Title::OnFuncSound() {
  UIAudioManager* audio = UIAudioManager::s();
  // The new value is worked out once and used for both the switch and the icon, so the two agree.
  const bool on = !audio->Active();
  audio->SetActive(on);
  ShowSound(on);
}

void Controller_Title::ShowSound(bool on) {
  if (ChildrenHiding* icon = ref_volumn.Get()) icon->SetChild(on ? 1 : 0);
  if (engine::Label* l = ref_volumnText.Get()) l->SetText(on ? "声音开" : "声音关");
}

void Controller_Title::OnEditRegion() {}

void Controller_Title::OnDebug() {
  // The toggle is set before the handler runs, so the handler can already read it. With no handler
  // registered, setting the toggle is all that happens.
  GameData::Toggles()["debug_console"] = true;
  engine::Log::Info("[Controller_Title.OnDebug] debug console on");
  if (const std::function<void()>& handler = DebugHandler()) handler();
}

// The static inside the function is created on first use, so a handler can be set at any point of
// start-up. It is shared by all titles and outlives them.
std::function<void()>& Controller_Title::DebugHandler() {
  static std::function<void()> handler;
  return handler;
}
