// The start screen: a new run's player fields, the checks of the confirm
// button, the name as typed, the avatar list rebuilt on each opening, the
// back operations, and the random Chinese word.
#include <set>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/TextInput.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/screens/Prop_Profile.h"
#include "examyear/screens/RandomName.h"
#include "examyear/screens/Window_Profiles.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "screens_world.h"

using screens_world::ScreensWorld;

namespace {

// Fixture for the start screen. Its tests read the run fields through S() and drive the form
// either by taps or by calling Controller_Start directly, which skips the layout and touch path
// where only the rule matters.
class Start : public ScreensWorld {
 protected:
  // ReadyGame is called by hand before time moves on, so a test starts from a freshly prepared
  // form with half a second of the opening behind it. Null means the mission could not be called,
  // which is why the tests assert the result before using it.
  Controller_Start* OpenStart() {
    Mission_Start* s = MissionDirector::s()->Call<Mission_Start>();
    if (!s) return nullptr;
    s->Con()->ReadyGame();
    h->Advance(0.5f);
    return s->Con();
  }
  GameStatus& S() { return GameData::Status(); }
  engine::TextInput* Input(Controller_Start* c) { return c->ref_nameInput.Get(); }
};

}  // namespace

// Each row sets what the title screen found and what the new run must then hold. A region,
// timestamp and count found by the title are copied as they are. With an empty region and two
// zeros the run gets no region, the world time (1700000000 on this fixture's clock) and the
// default count.
TEST_F(Start, ReadyGameTakesTheTitlesFindingsOrKeepsAFreshRunsValues) {
  struct Case {
    const char* name;
    std::string region;
    int timestamp, count;
    std::string runRegion;
    int runTimestamp, runCount;  // -1: the world time now
  } cases[] = {
      {"the title found everything", "Pro_0016", 1717171717, 1234567, "Pro_0016", 1717171717, 1234567},
      {"the title found nothing", "", 0, 0, "", -1, GameStatus::DEFAULT_STUDENTS_COUNT},
  };
  Controller_Start* c = OpenStart();
  ASSERT_TRUE(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    S().title_region = k.region;
    S().title_timestamp = k.timestamp;
    S().title_studentsCount = k.count;
    // The fields are made stale on purpose, and selecting focus 0 also turns the two focus groups
    // the wrong way round. ReadyGame therefore has to reset the picture as well as the data: focus
    // 1, no avatar, no name, science at full opacity and humanity at 0.2.
    S().focusType = 0;
    S().profilePath = "profile_03";
    S().playerName = "旧名字";
    c->OnSelectFocus(0);
    c->ReadyGame();
    EXPECT_EQ(S().focusType, 1);
    EXPECT_EQ(S().region, k.runRegion);
    EXPECT_EQ(S().timestamp, k.runTimestamp < 0 ? 1700000000 : k.runTimestamp);
    EXPECT_EQ(S().studentsCount, k.runCount);
    EXPECT_EQ(S().profilePath, "");
    EXPECT_EQ(S().playerName, "");
    // The focus groups show science, the focus set.
    EXPECT_FLOAT_EQ(c->ref_focusScienceGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(c->ref_focusHumanityGroup->alpha, 0.2f);
    EXPECT_EQ(c->ref_profile->sprite->texture, ResourceManager::LoadProfile("ui_profile_default")->texture);
  }
  // The opposite choice swaps both opacities, so selecting one group must also dim the other.
  c->OnSelectFocus(0);
  EXPECT_EQ(S().focusType, 0);
  EXPECT_FLOAT_EQ(c->ref_focusHumanityGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(c->ref_focusScienceGroup->alpha, 0.2f);
}

// The rows cover the refusals, and the rest of the test covers a name that is accepted. With
// avatar and name both missing only the avatar notice may appear, which fixes the order of the
// checks: a second notice in the same press would fail the zero count for the name.
TEST_F(Start, ConfirmChecksTheAvatarFirstThenTheNameAndTakesTheNameAsTyped) {
  Controller_Start* c = OpenStart();
  ASSERT_TRUE(c);
  struct Case {
    const char* profile;
    const char* typed;
    const char* notice;  // or "" when the run starts
  } cases[] = {
      {"", "", "请选择形象"},
      {"", "李明", "请选择形象"},
      {"profile_02", "", "请填写姓名"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.profile) + "/" + k.typed);
    S().profilePath = k.profile;
    Input(c)->SetText(k.typed);
    h->Log().Clear();
    c->OnStartExam();
    EXPECT_EQ(Notices("请选择形象"), std::string(k.notice) == "请选择形象" ? 1 : 0);
    EXPECT_EQ(Notices("请填写姓名"), std::string(k.notice) == "请填写姓名" ? 1 : 0);
    // A refused press must not write the name, even in the row where 李明 was already typed.
    EXPECT_EQ(S().playerName, "");
  }
  // Spaces only are a name; markup in a name stays text; the limit counts
  // characters, not bytes.
  struct Typed {
    // The limit is eight characters. The markup sample is cut to its first eight, "<color=r", and
    // the nine-character Chinese name loses its last one. The eight left take 24 bytes in UTF-8,
    // so a limit counted in bytes would cut far earlier.
    std::string typed, kept;
  } typed[] = {
      {"   ", "   "},
      {"<color=red>王</color>", "<color=r"},
      {"欧阳娜娜娜娜娜娜娜", "欧阳娜娜娜娜娜娜"},
  };
  for (const Typed& t : typed) {
    Input(c)->SetText(t.typed);
    EXPECT_EQ(Input(c)->Text(), t.kept);
    // The label's shown text is compared too, since a label that read the markup as formatting
    // would show something other than what the input holds.
    EXPECT_EQ(Input(c)->TextLabel()->DisplayText(), t.kept);
  }
  Input(c)->SetText("   ");
  S().profilePath = "profile_02";
  c->OnStartExam();
  EXPECT_EQ(S().playerName, "   ");
  h->Advance(0.6f);
  Mission_Game* game = Current<Mission_Game>();
  ASSERT_TRUE(game);
  EXPECT_FALSE(game->isReset);  // taken by its opening: a new run began
  EXPECT_EQ(S().time_index, 1);
}

// Each draw must be one entry of the table's Sur_0001 list followed by one of Sur_0003. The lists
// are read from the game data, so changing the names there does not break the test.
TEST_F(Start, RandomNameIsASurnameAndAGivenNameAndReplacesTheInput) {
  Controller_Start* c = OpenStart();
  ASSERT_TRUE(c);
  const auto& names = GameData::GetData<Data_Surname>();
  std::set<std::string> surnames, given;
  for (auto& e : names.Get("Sur_0001").content) surnames.insert(e.str());
  for (auto& e : names.Get("Sur_0003").content) given.insert(e.str());
  std::set<std::string> drawn;
  for (int i = 0; i < 30; ++i) {
    Input(c)->SetText("张三");
    c->OnRandomName();
    const std::string name = Input(c)->Text();
    drawn.insert(name);
    bool split = false;
    // The surname's length is not known in advance, so every byte position is tried as the border.
    // A cut inside a UTF-8 character matches no whole entry, and the range keeps both halves
    // non-empty.
    for (size_t cut = 1; cut < name.size() && !split; ++cut)
      split = surnames.count(name.substr(0, cut)) && given.count(name.substr(cut));
    EXPECT_TRUE(split) << name;
  }
  // Thirty draws need only two different names to pass, so chance repeats do no harm while a
  // constant result fails.
  EXPECT_GT(drawn.size(), 1u);
}

// The window is opened twice, first closed without a choice and then used to pick. Items left over
// from the first opening would make the second count larger than the table, so the size check in
// both rounds is what proves the rebuild.
TEST_F(Start, AvatarListIsRebuiltOnEachOpeningAndAPickShowsOnTheScreen) {
  Controller_Start* c = OpenStart();
  ASSERT_TRUE(c);
  const size_t avatars = GameData::GetData<Data_Profile>().Dict.size();
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(h->Tap("GameManager/Camera/Project/MissionParent/Mission_Start/Form/ButtonChangeProfile"))
        << h->LastError();
    h->Advance(0.6f);
    Window_Profiles* w = Shown<Window_Profiles>();
    ASSERT_TRUE(w);
    std::vector<Prop_Profile*> items = w->ref_profileParent->GetComponentsInChildren<Prop_Profile>();
    ASSERT_EQ(items.size(), avatars);
    EXPECT_EQ(items[0]->m_profileFile, "profile_01");
    EXPECT_EQ(items[1]->ref_name->Text(), "马尾女生");
    if (opening == 0) {
      ASSERT_TRUE(h->Tap("GameManager/Camera/Project/WindowParent/Window_Profiles/Content/Panel/ButtonClose"));
      h->Advance(0.3f);
      EXPECT_FALSE(Shown<Window_Profiles>());
      EXPECT_EQ(S().profilePath, "");
    } else {
      // Items follow the table's order from profile_01 at index 0, so index 3 must give
      // profile_04. The pick has to close the window, store the file name and change the picture
      // on the form.
      ASSERT_TRUE(h->Tap(items[3]->GetView())) << h->LastError();
      h->Advance(0.3f);
      EXPECT_FALSE(Shown<Window_Profiles>());
      EXPECT_EQ(S().profilePath, "profile_04");
      EXPECT_EQ(c->ref_profile->sprite->texture, ResourceManager::LoadProfile("profile_04")->texture);
    }
  }
}

// There are two ways back. When the screen was called from the title, returning uncovers that
// title and reports no leave. After TutorialEnd the same operation goes to the title anew, clears
// tutorial_end and reports one leave.
TEST_F(Start, BackReturnsToTheCallerOrFromTheTutorialGoesToTheTitleAndLeaves) {
  MissionDirector::s()->Goto<Mission_Title>();
  h->Advance(0.5f);
  Mission_Start* s = MissionDirector::s()->Call<Mission_Start>();
  h->Advance(0.5f);
  ASSERT_TRUE(s);
  s->OperationReturn();
  h->Advance(0.5f);
  EXPECT_TRUE(Current<Mission_Title>());
  EXPECT_EQ(provider->leaves, 0);

  s = MissionDirector::s()->Goto<Mission_Start>();
  h->Advance(0.5f);
  s->TutorialEnd();
  s->OperationReturn();
  EXPECT_FALSE(s->tutorial_end);
  h->Advance(0.5f);
  EXPECT_TRUE(Current<Mission_Title>());
  // The title must be the only mission key, so the start screen does not stay behind it as
  // something to return to.
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, std::vector<std::string>{"Mission_Title"});
  EXPECT_EQ(provider->leaves, 1);
}

// The scripted factory has to be in place before the start screen shows, because that is when the
// ad service is set up. The check at 0.3 seconds falls within the opening and the one at 0.6 after
// it.
TEST_F(Start, TheFirstFrameShownSetsTheAdNetworkUp) {
  AdDirector::SetProviderFactory([](AdDirector&) { return std::make_unique<ScriptedAdProvider>(); });
  ASSERT_FALSE(AdDirector::s()->isInitAdSdk);
  MissionDirector::s()->Goto<Mission_Title>();
  h->Advance(0.5f);
  MissionDirector::s()->Call<Mission_Start>();
  h->Advance(0.3f);
  EXPECT_FALSE(AdDirector::s()->isInitAdSdk);  // not before it is shown
  h->Advance(0.3f);
  EXPECT_TRUE(AdDirector::s()->isInitAdSdk);
  // The factory is set on the class, not on this fixture, so it is taken out again for the tests
  // that follow.
  AdDirector::SetProviderFactory(nullptr);
}

TEST(RandomNameTest, GenerateChineseWordDrawsGB2312LevelOneOnOneGenerator) {
  // Every level-1 character, decoded the same way.
  std::set<std::string> level1;
  // GB2312 places a character by row and column, each stored as a byte with 0xA0 added. Level one
  // is 39 full rows of 94 and a last row of 89, which makes 3755. As the set drops duplicates, its
  // size also shows that each pair decodes to a different character.
  for (int r = RandomName::FIRST_ROW; r <= RandomName::LAST_ROW; ++r)
    for (int c = 1; c <= (r == RandomName::LAST_ROW ? RandomName::LAST_ROW_COLUMNS : RandomName::COLUMNS); ++c) {
      std::string bytes{static_cast<char>(0xA0 + r), static_cast<char>(0xA0 + c)};
      level1.insert(*engine::Platform::DecodeGB2312(bytes));
    }
  EXPECT_EQ(level1.size(), 3755u);
  EXPECT_EQ(RandomName::GenerateChineseWord(0), "");
  EXPECT_EQ(RandomName::GenerateChineseWord(-3), "");
  std::set<std::string> words;
  for (int i = 0; i < 50; ++i) {
    std::string w = RandomName::GenerateChineseWord(2);
    ASSERT_EQ(w.size(), 6u);  // two three-byte characters
    // Common Chinese characters take three bytes in UTF-8, so the word is cut at byte 3 and each
    // half looked up by itself.
    EXPECT_TRUE(level1.count(w.substr(0, 3)) && level1.count(w.substr(3))) << w;
    words.insert(w);
  }
  // Quick calls do not repeat each other.
  EXPECT_GT(words.size(), 45u);
}
