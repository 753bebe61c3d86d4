// The title screen: its opening (region and time answers, a title destroyed
// while they run), the start tap's gates in order, the user id, the
// function buttons and the permission's one pending verification.
#include <algorithm>
#include <cctype>
#include <set>

#include "engine/random/Random.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/screens/Window_MessagePrivacy.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/tutorial/Mission_Tutorial.h"
#include "examyear/ui/ChildrenHiding.h"
#include "examyear/util/RandomUtil.h"
#include "screens_world.h"

using screens_world::ScreensWorld;

namespace {

// Fixture for the title screen. The tests look at two layers: the labels, through Region and
// Count, and the title_ fields of the run state, which outlive the screen and feed the next run.
class Title : public ScreensWorld {
 protected:
  // Goto replaces the mission on show, so a test can call this again to see what a new opening
  // does.
  Controller_Title* OpenTitle() {
    Mission_Title* t = MissionDirector::s()->Goto<Mission_Title>();
    h->Advance(0.5f);
    return t ? t->Con() : nullptr;
  }
  std::string Region(Controller_Title* c) { return c->ref_region->Text(); }
  std::string Count(Controller_Title* c) { return c->ref_population->Text(); }
  GameStatus& S() { return GameData::Status(); }
};

// The smallest student count for a province: its table offset in units of 10000 on top of 250000.
// An offset of 3, for example, gives 280000.
int Hall(const std::string& id) {
  return GameData::GetData<Data_Province>().Get(id).renshu_offset * 10000 + 250000;
}

}  // namespace

// The whole path of the opening: the server's region and time come in, the region is matched to a
// province, and the labels and title_ fields are filled.
TEST_F(Title, OpeningShowsTheServersRegionAndKeepsItsTime) {
  Controller_Title* c = OpenTitle();
  ASSERT_TRUE(c);
  // Before the region's answer is taken in; on a quick machine the loopback
  // answer may already have arrived while the screen opened.
  if (S().title_region.empty()) {
    EXPECT_EQ(Region(c), "-");
    EXPECT_EQ(Count(c), "当前考场人数：250000");
  }
  ASSERT_TRUE(RunWeb());
  EXPECT_EQ(Region(c), "河南考场");
  EXPECT_EQ(S().title_region, "Pro_0016");
  const int n = S().title_studentsCount;
  // The count has a varying part, so it is checked as a range of 0 to 9998 above the province's
  // base. The label is then compared with the very number that was stored, so the two cannot
  // differ.
  EXPECT_GE(n, Hall("Pro_0016"));
  EXPECT_LE(n, Hall("Pro_0016") + 9998);
  EXPECT_EQ(Count(c), "当前考场人数：" + std::to_string(n));
  EXPECT_EQ(S().title_timestamp, 1717171717);
  EXPECT_TRUE(Logged("[Controller_Title.CallbackProvince]= 河南省郑州市"));
}

// The answer is free text, searched for province names from the table. It may hold a country, a
// city or a network operator around the name, and text that names no province must leave the label
// and region as they were.
TEST_F(Title, RegionAnswers) {
  struct Case {
    const char* answer;
    const char* label;
    const char* region;  // title_region after it
  } cases[] = {
      {"中国 北京 联通", "北京考场", "Pro_0001"},
      {"河北省 北京市", "河北考场", "Pro_0003"},  // both, in table order: the last stays
      {"Mars", "-", ""},
      {"", "-", ""},
  };
  Controller_Title* c = OpenTitle();
  ASSERT_TRUE(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    // Both values are reset for each row. Otherwise the unmatched answers would be judged against
    // the province left by the row before.
    S().title_region.clear();
    c->ref_region->SetText("-");
    c->CallbackProvince(k.answer);
    EXPECT_EQ(S().title_region, k.region);
    EXPECT_EQ(Region(c), k.label);
  }
}

// Ten characters are read as seconds, and thirteen as milliseconds cut to seconds, so
// 1717171717123 gives 1717171717. Eleven characters, an empty answer or letters leave the 5 in
// place. 9999999999999 has an accepted length, but its 9999999999 seconds do not fit a 32-bit int.
// The minus sign counts towards the length, so -000000001 is read as -1.
TEST_F(Title, TimeAnswersOfOtherShapesAreIgnoredWithoutAThrow) {
  struct Case {
    const char* answer;
    int timestamp;  // after it, from 5
  } cases[] = {
      {"1717171717123", 1717171717}, {"1717171717", 1717171717}, {"17171717171", 5}, {"", 5},
      {"17171717ab", 5},             {"abcdefghijklm", 5},       {"9999999999999", 5}, {"-000000001", -1},
  };
  Controller_Title* c = OpenTitle();
  ASSERT_TRUE(c);
  // The opening's own requests are finished first, so that a late time answer cannot overwrite the
  // 5 that each row starts from.
  ASSERT_TRUE(RunWeb());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    S().title_timestamp = 5;
    EXPECT_NO_THROW(c->CallbackTimestamp(k.answer));
    EXPECT_EQ(S().title_timestamp, k.timestamp);
  }
}

// The answers are delayed so that they reach callbacks whose screen no longer exists. They must
// still fill the title_ fields without touching the labels of the destroyed title.
TEST_F(Title, AnswersAfterTheTitleHasGoneWriteTheRunStateOnly) {
  web.Set("/region", R"({"region":"广东省"})", 300);
  web.Set("/time", R"({"t":"1717171717"})", 300);
  OpenTitle();
  // A move away destroys the title before the answers come.
  MissionDirector::s()->Goto<Mission_Logo>();
  h->Advance(0.5f);
  Mission_Title* gone = nullptr;
  // Proves the premise: the title is really gone, not just hidden, before the answers are let in.
  ASSERT_FALSE(MissionDirector::TryGetMission("Mission_Title", gone));
  ASSERT_TRUE(RunWeb());
  EXPECT_EQ(S().title_region, "Pro_0019");
  EXPECT_GE(S().title_studentsCount, Hall("Pro_0019"));
  EXPECT_EQ(S().title_timestamp, 1717171717);
  // A run under way keeps its own count; the next one takes the title's.
  EXPECT_EQ(S().studentsCount, 0);
  // ReadyStatus works on the run state alone, with no start screen open, and is the step that
  // moves the title's count into the run.
  Controller_Start::ReadyStatus(S());
  EXPECT_EQ(S().studentsCount, S().title_studentsCount);
}

// Each row changes which gates are open, and the outcome names the first closed one. The first row
// is also too early, yet expects the privacy window, so consent comes before the date. The second
// has permission but is stopped by the date. With the date gate off, the same early clock lets the
// tap through to the verification.
TEST_F(Title, StartTapPassesTheGatesInOrder) {
  // Past every gate a first play goes to the tutorial, a later one (the
  // tutorial finished) to the start screen.
  enum Outcome { Privacy, TooEarly, Tutorial, StartScreen, Verify };
  struct Case {
    const char* name;
    bool gm, privacy, timelimited, early, permitted, tutorialDone;
    Outcome outcome;
  } cases[] = {
      {"no consent", false, false, true, true, true, false, Privacy},
      {"consent, before the launch date", false, true, true, true, true, false, TooEarly},
      {"consent, launch date off", false, true, false, true, false, false, Verify},
      {"consent, after the launch date, no permission", false, true, true, false, false, false, Verify},
      {"consent, permission", false, true, true, false, true, false, Tutorial},
      {"consent, permission, tutorial finished", false, true, true, false, true, true, StartScreen},
      {"game master passes every gate", true, false, true, true, false, false, Tutorial},
      {"game master, tutorial finished", true, false, true, true, false, true, StartScreen},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The title is opened again for each row because an earlier row may have left for the tutorial
    // or the start screen.
    Controller_Title* c = OpenTitle();
    ASSERT_TRUE(c);
    c->is_gm = k.gm;
    c->is_timelimited = k.timelimited;
    Save().record_privacy = k.privacy;
    Save().record_tutorial = k.tutorialDone;
    S().has_antiAddict = k.permitted;
    S().isFreeAd = false;
    screens_world::g_nowMs = k.early ? 1673000000000 : 1700000000000;  // 2023-01-06 / 2023-11-14
    // Rows that end in a verification leave it pending, and later rows require that none is. Each
    // row therefore gets its own provider, with no answers queued, so a verification started by
    // the tap stays open to be seen.
    AntiAddictionGate::UseProvider(std::make_unique<ScriptedAntiAddiction>());
    h->Log().Clear();
    c->OnStartGame();
    h->Advance(0.6f);
    // Free advertising is granted by the game master flag alone, and was cleared above so that one
    // row cannot pass it on to the next.
    EXPECT_EQ(S().isFreeAd, k.gm);
    EXPECT_EQ(Shown<Window_MessagePrivacy>() != nullptr, k.outcome == Privacy);
    EXPECT_EQ(Notices("2023年1月14日之后即可开始游戏"), k.outcome == TooEarly ? 1 : 0);
    EXPECT_EQ(Current<Mission_Start>() != nullptr, k.outcome == StartScreen);
    EXPECT_EQ(Current<Mission_Tutorial>() != nullptr, k.outcome == Tutorial);
    EXPECT_EQ(AntiAddictionGate::Pending(), k.outcome == Verify);
    // Without a tutorial screen the title would fall back to the start screen and log this line,
    // so its absence shows that the tutorial was reached by the intended way.
    EXPECT_FALSE(Logged("no tutorial screen: the start screen instead"));
    // Closes the privacy window of a refused row, which the next row would otherwise still find
    // shown.
    WindowDirector::s()->CloseAll();
    h->Advance(0.3f);
  }
}

// One id is followed through its life: made on the first tap, saved, logged in part, sent to the
// service, and used again after a refusal.
TEST_F(Title, UserIdIsMadeOnceFromTheSystemsRandomAndLoggedByItsEnd) {
  Controller_Title* c = OpenTitle();
  ASSERT_TRUE(c);
  Save().record_privacy = true;
  ASSERT_TRUE(Save().user_id.empty());
  engine::Random::Seed(7);
  c->OnStartGame();
  const std::string id = Save().user_id;
  ASSERT_EQ(id.size(), 16u);
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }));
  EXPECT_NE(SaveFileText().find(id), std::string::npos);
  // The log may carry only the last four of the sixteen characters. The next check makes sure that
  // the full id appears nowhere in it.
  EXPECT_TRUE(Logged("user_id …" + id.substr(12)));
  EXPECT_FALSE(Logged(id));
  // The shared generator seeded alike gives another id: it is not used.
  engine::Random::Seed(7);
  EXPECT_NE(RandomUtil::SystemUserID(16), id);

  // One verification pending: a second tap does not start another.
  h->Advance(0.1f);
  c->OnStartGame();
  // Two taps have been made by now but only one start-up may be recorded, as the first is still
  // waiting for its answer.
  ASSERT_EQ(provider->startUps, std::vector<std::string>{id});
  // Refused, then tried again: the same id, nothing saved.
  provider->Report(1030, "no");
  h->Advance(0.1f);
  EXPECT_FALSE(S().has_antiAddict);
  const std::string before = SaveFileText();
  c->OnStartGame();
  EXPECT_EQ(provider->startUps, (std::vector<std::string>{id, id}));
  // The save text is compared before and after the retry, so a new id or any other changed value
  // in the file would show up here.
  EXPECT_EQ(SaveFileText(), before);
  // The service is initialised once, however often the title opens.
  OpenTitle();
  OpenTitle();
  EXPECT_EQ(provider->inits.size(), 1u);
}

// Sound is checked in three places at once: the audio manager's state, the text and the icon. The
// buttons are called directly, since the subject is what they do and not where they sit.
TEST_F(Title, FunctionButtonsSoundSettingsAchievementsAndRecords) {
  Controller_Title* c = OpenTitle();
  ASSERT_TRUE(c);
  // The icon is the second child of the volume button's view. It is looked up on each call,
  // through c, so it stays right after the title is opened again below.
  auto icon = [&] { return c->ref_volumn->GetView()->Child(1)->ActiveSelf(); };
  ASSERT_TRUE(UIAudioManager::s()->Active());
  c->OnFuncSound();
  EXPECT_FALSE(UIAudioManager::s()->Active());
  EXPECT_EQ(c->ref_volumnText->Text(), "声音关");
  EXPECT_FALSE(icon());
  c->OnFuncSound();
  EXPECT_TRUE(UIAudioManager::s()->Active());
  EXPECT_EQ(c->ref_volumnText->Text(), "声音开");
  EXPECT_TRUE(icon());
  // Turned off elsewhere: the next opening shows it off.
  UIAudioManager::s()->SetActive(false);
  c = OpenTitle();
  EXPECT_EQ(c->ref_volumnText->Text(), "声音关");
  EXPECT_FALSE(icon());
  UIAudioManager::s()->SetActive(true);

  c->OnFuncSetting();
  h->Advance(0.6f);
  Window_Setting* s = Shown<Window_Setting>();
  ASSERT_TRUE(s);
  // The settings window is shared with other screens, and its return button makes no sense on the
  // title itself, so it must be hidden here.
  EXPECT_FALSE(s->ref_returnTitle->ActiveSelf());
  h->Log().Clear();
  c->OnFuncAchievement();
  EXPECT_EQ(Notices("成就正在开发"), 1);
  WindowDirector::s()->CloseAll();
  h->Advance(0.3f);
  c->OnFuncHighScore();
  h->Advance(0.6f);
  WindowBase* records = WindowDirector::s()->Get("Window_Highscore");
  ASSERT_TRUE(records);
  // Get finds the window by its name, so a separate check is needed that it is really visible.
  EXPECT_TRUE(records->GetView()->ActiveInHierarchy());
}

// Leaving is reported once when the player goes back to the title through the settings, even
// though no verification took place in this run. The empty start-up list confirms that second
// part.
TEST_F(Title, ReturnToTitleFromTheSettingsReportsLeavingTheGame) {
  Save().record_privacy = true;
  Save().record_tutorial = true;  // to the start screen
  Controller_Title* c = OpenTitle();
  c->is_gm = true;  // play without the service ever started
  c->OnStartGame();
  h->Advance(0.6f);
  ASSERT_TRUE(Current<Mission_Start>());
  WindowDirector::s()->Open<Window_Setting>();
  h->Advance(0.6f);
  ASSERT_TRUE(h->Tap("GameManager/Camera/Project/WindowParent/Window_Setting/Content/Panel/ButtonReturnTitle"))
      << h->LastError();
  h->Advance(0.6f);
  EXPECT_TRUE(Current<Mission_Title>());
  EXPECT_EQ(provider->leaves, 1);
  EXPECT_TRUE(provider->startUps.empty());
}

// Three buttons are followed out to the system browser: about on the title, about in the settings,
// and read in the privacy window. A small shell script stands in for the browser, so the address
// is checked as another program receives it.
TEST_F(Title, AboutButtonsAndThePolicyOpenTheirAddressesInTheBrowser) {
  // A browser that writes down the address it was given.
  const std::string folder = SaveFolder().parent_path().string();
  const std::string record = folder + "/opened.txt", launcher = folder + "/fake-browser";
  // The script writes to a .part file and then renames it. The record therefore appears with its
  // full content, and the waiting loop cannot read half an address.
  ASSERT_TRUE(engine::Platform::WriteFile(
      launcher, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record + ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n"));
  // The script must be executable to be started as a program.
  std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
  engine::Platform::SetBrowserLauncher(launcher);
  // The launcher runs as a separate process, so the record is waited for in real time, up to five
  // seconds. A timeout gives an empty string, which fails the comparison. Removing the record
  // makes the next call wait for a new one, so the second about button cannot pass on the first
  // one's address.
  auto opened = [&] {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!engine::Platform::Exists(record) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string url = engine::Platform::ReadFile(record).value_or("");
    std::filesystem::remove(record);
    return url;
  };
  const std::string store = Settings::GetString("store_page_url", "");
  const std::string policy = Settings::GetString("privacy_policy_url", "");
  // Both settings must hold an https address. If one were empty, it would equal the empty result
  // of a timeout and the later check would prove nothing.
  ASSERT_EQ(store.rfind("https://", 0), 0u);
  ASSERT_EQ(policy.rfind("https://", 0), 0u);

  Controller_Title* c = OpenTitle();
  ASSERT_TRUE(h->Tap("GameManager/Camera/Project/MissionParent/Mission_Title/Functions/About/Button"))
      << h->LastError();
  EXPECT_EQ(opened(), store);
  c->OnFuncSetting();
  h->Advance(0.6f);
  ASSERT_TRUE(h->Tap("GameManager/Camera/Project/WindowParent/Window_Setting/Content/Panel/ButtonAbout"))
      << h->LastError();
  EXPECT_EQ(opened(), store);
  WindowDirector::s()->CloseAll();
  h->Advance(0.3f);
  c->OnStartGame();  // no consent yet
  h->Advance(0.6f);
  ASSERT_TRUE(h->Tap("GameManager/Camera/Project/WindowParent/Window_MessagePrivacy/Content/Panel/ButtonRead"))
      << h->LastError();
  EXPECT_EQ(opened(), policy);
  // The launcher is a setting of the whole program, so the usual one is put back for the tests
  // that follow.
  engine::Platform::SetBrowserLauncher("xdg-open");
}
