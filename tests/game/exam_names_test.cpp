// Player names taken byte for byte: typed into the start screen's field,
// shown on the exam-ready window and the certificate, written to the save
// file, read back as at a restart and shown in the record window. The field
// keeps what its rules keep (no control characters, at most
// Controller_Start::NAME_LIMIT characters); from there on nothing changes a
// byte, and labels show the name literally: markup in it is never parsed.
#include <chrono>
#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "engine/widgets/TextInput.h"
#include "exam_world.h"
#include "examyear/data/DataManager.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/exam/Controller_School.h"
#include "examyear/exam/Mission_School.h"
#include "examyear/exam/Prop_SchoolItem.h"
#include "examyear/exam/Window_Graduate.h"
#include "examyear/exam/Window_Highscore.h"
#include "examyear/run/ExamRules.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Mission_Start.h"

namespace {

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct NameCase {
  const char* what;
  std::string typed;  // committed into the field at once, as an IME does
  std::string kept;   // what the field keeps
};

const std::vector<NameCase>& NameCases() {
  static const std::vector<NameCase> cases{
      {"quotes and backslashes", "李\"小\\满'", "李\"小\\满'"},
      {"control characters", "李\t小\x01满\x7f\n", "李小满"},
      {"U+2028", "李\u2028满", "李\u2028满"},
      {"a leading U+FEFF", "\uFEFF李小满", "\uFEFF李小满"},
      {"emoji with ZWJ", "👩\u200D💻林", "👩\u200D💻林"},
      {"combining marks", "Jose\u0301林", "Jose\u0301林"},
      {"right-to-left", "مريم林", "مريم林"},
      {"a tag that fits", "<b>林</b>", "<b>林</b>"},
      {"a colour tag, cut", "<color=red>林</color>", "<color=r"},
      {"a sprite tag, cut", "<sprite name=\"math\">", "<sprite "},
      {"64 KB of Chinese, cut", Repeat("汉", 65536 / 3), Repeat("汉", Controller_Start::NAME_LIMIT)},
  };
  return cases;
}

class ExamNames : public ExamWorld, public ::testing::WithParamInterface<size_t> {
 protected:
  // The record on disk, parsed.
  Save_Status OnDisk() { return ResourceManager::LoadJson<Save_Status>(DataManager::SavefilePath("save_status.json")); }
  // The save file read again as a new start reads it, and the record window over it.
  Window_Highscore* RestartAndShowRecord() {
    GameData::GetSave<Save_Status>().Load();
    Window_Highscore* w = WindowDirector::s()->Open<Window_Highscore>();
    h.Advance(0.6f);
    return w;
  }
};

class ExamNamesSaved : public ExamNames {};

}  // namespace

// One world per name: each goes the whole way from a fresh start.
TEST_P(ExamNames, TypedNamesGoThroughTheExamToTheRecordWindow) {
  {
    const NameCase& c = NameCases()[GetParam()];
    SCOPED_TRACE(c.what);
    GameData::GetSave<Save_Status>().Data.record_score = 0;  // each run sets a new record
    auto* start = MissionDirector::s()->Goto<Mission_Start>();
    ASSERT_NE(start, nullptr);
    h.Advance(0.6f);
    Controller_Start* con = start->Con();
    engine::TextInput* field = con->ref_nameInput.Get();
    ASSERT_NE(field, nullptr);
    field->SetText("");
    field->Focus();
    field->OnTextInput(c.typed);
    ASSERT_EQ(field->Text(), c.kept);
    GameStatus& s = GameData::Status();
    s.profilePath = "profile_02";
    con->OnStartExam();
    ASSERT_EQ(s.playerName, c.kept);

    // On to the End node with a score, the exam, a school, the certificate.
    h.Advance(0.6f);
    ServeWindows();
    GameMethod::AddScore(s, 640 - s.attachedScore, false);
    s.time_index = 39;
    GameMethod::NextTimeNode(s, true);
    h.Advance(0.6f);
    ASSERT_NE(Shown<Window_ExamReady>(), nullptr);
    EXPECT_EQ(Shown<Window_ExamReady>()->ref_name.Get()->Text(), c.kept);
    SitExam();
    h.Advance(0.8f);
    ASSERT_TRUE(Tap(Current(), "ButtonApplication")) << h.LastError();
    h.Advance(1.0f);
    auto* school = dynamic_cast<Mission_School*>(Current());
    ASSERT_NE(school, nullptr);
    Prop_SchoolItem* first = nullptr;
    for (auto& child : school->Con()->ref_schoolsParent.Get()->Children())
      if (!first && !child->IsDestroyPending()) first = child->GetComponent<Prop_SchoolItem>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Tap(first->GetView())) << h.LastError();
    h.Advance(1.0f);
    Window_Graduate* cert = Shown<Window_Graduate>();
    ASSERT_NE(cert, nullptr);
    EXPECT_EQ(cert->ref_playerName.Get()->Text(), c.kept);
    EXPECT_EQ(cert->ref_playerName.Get()->DisplayText(), c.kept);  // shown as typed, tags and all
    // The longest name a player can type (eight CJK letters) stays on its ruled line.
    engine::Label* shown = cert->ref_playerName.Get();
    EXPECT_LE(shown->PreferredSize().x, shown->GetView()->Size().x) << "the name runs out of its box";
    EXPECT_EQ(OnDisk().record_name, c.kept);
    if (c.kept.size() > 16) h.Screenshot("names_certificate_long");
    WindowDirector::s()->Close<Window_Graduate>();
    h.Advance(0.4f);

    Window_Highscore* record = RestartAndShowRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GameData::GetSave<Save_Status>().Data.record_name, c.kept);
    EXPECT_EQ(record->ref_name.Get()->Text(), c.kept);
    EXPECT_EQ(record->ref_name.Get()->DisplayText(), c.kept);
    WindowDirector::s()->Close<Window_Highscore>();
    h.Advance(0.4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ExamNames, ::testing::Range<size_t>(0, NameCases().size()));

TEST_F(ExamNamesSaved, NamesOfAnySizeAndMarkupKeepEveryByteInTheSaveFile) {
  // Names the field would not let through (an older save, another build):
  // the save file and the record window keep them whole; long ones clip.
  std::vector<std::string> names;
  for (const NameCase& c : NameCases()) names.push_back(c.typed);
  names.push_back("<color=#FF0000>林</color><sprite=\"ResIconSpriteAsset\" name=\"math\">");
  names.push_back(std::string("a\0b", 3));
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name.substr(0, 40)));
    Save_Status& save = GameData::GetSave<Save_Status>().Data;
    save.record_score = 0;
    GameStatus s;
    s.playerName = name;
    s.calScore = 600;
    s.profilePath = "profile_02";
    ASSERT_TRUE(ExamRules::RecordRun(save, s, "复旦大学", 1700000000));
    GameData::GetSave<Save_Status>().Save();
    EXPECT_EQ(OnDisk().record_name, name);
    save.record_name = "overwritten before the restart";
    const auto shown = std::chrono::steady_clock::now();
    Window_Highscore* record = RestartAndShowRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GameData::GetSave<Save_Status>().Data.record_name, name);
    engine::Label* label = record->ref_name.Get();
    EXPECT_EQ(label->Text(), name);
    EXPECT_EQ(label->DisplayText(), name);
    EXPECT_LT(std::chrono::steady_clock::now() - shown, std::chrono::seconds(2)) << "a long name stalls the window";
    // Clipped to the label: one line, inside the window.
    EXPECT_LE(label->Lines().size(), 1u);
    if (name.size() > 60000) h.Screenshot("names_record_64k");
    WindowDirector::s()->Close<Window_Highscore>();
    h.Advance(0.4f);
  }
}
