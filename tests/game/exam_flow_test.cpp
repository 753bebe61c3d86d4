// The exam end, the school list, the certificate and the record, played by
// taps on the real screens from a run at its End node. Screenshots of each
// screen and window go to the tests' output folder.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>

#include "engine/platform/Platform.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "exam_world.h"
#include "examyear/data/DataManager.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/exam/CertificatePicture.h"
#include "examyear/exam/Controller_ExamEnd.h"
#include "examyear/exam/Controller_School.h"
#include "examyear/exam/Mission_ExamEnd.h"
#include "examyear/exam/Mission_School.h"
#include "examyear/exam/Prop_OptionItem.h"
#include "examyear/exam/Prop_SchoolItem.h"
#include "examyear/exam/Window_ExamProgress.h"
#include "examyear/exam/Window_Graduate.h"
#include "examyear/exam/Window_Highscore.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/shell/Window_Ensure.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/ui/ChildrenHiding.h"

namespace fs = std::filesystem;

namespace {
// Finds the view at path below the component's own view and reads the first label there or beneath
// it. A null component, an unknown path or a view without a label gives a marker text holding the
// path, so a failed comparison prints which lookup went wrong instead of crashing on a null
// pointer.
std::string LabelText(engine::Component* c, const char* path) {
  engine::View* v = c ? c->GetView()->Find(path) : nullptr;
  engine::Label* l = v ? v->GetComponentInChildren<engine::Label>(true) : nullptr;
  return l ? l->Text() : "<missing " + std::string(path) + ">";
}
// Collects the school lines now on the page, in child order, so front() and back() are its first
// and last line. Children waiting for destruction may still hang under the parent after a page
// turn; counting them would mix the old page into the new one. The controller is dereferenced
// unchecked, so callers first assert that the school screen is current.
std::vector<Prop_SchoolItem*> Lines(Controller_School* c) {
  std::vector<Prop_SchoolItem*> out;
  for (auto& child : c->ref_schoolsParent.Get()->Children())
    if (!child->IsDestroyPending())
      if (auto* item = child->GetComponent<Prop_SchoolItem>()) out.push_back(item);
  return out;
}
}  // namespace

// One long sitting, where each block starts from the screen and the values the block before it
// left behind. Steps cannot be reordered or dropped without adjusting those after them.
TEST_F(ExamWorld, AnExamPlayedByTapsFromTheEndNodeToTheTitle) {
  // The two numbers are the time node and the score of the run: 40 comes back as time_index in the
  // retake test, and 640 is the score the exam end shows below.
  RunAtEnd(40, 640);
  ASSERT_NE(Shown<Window_ExamReady>(), nullptr);
  EXPECT_EQ(LabelText(Shown<Window_ExamReady>(), "Content/Panel/Name"), "林小满");
  EXPECT_NE(Shown<Window_ExamReady>()->ref_profile.Get()->sprite, nullptr);
  h.Screenshot("exam_ready");

  // Ready: the progress window at once, every sound stopped, the clock.
  ASSERT_TRUE(Tap(Shown<Window_ExamReady>(), "Content/Panel/ButtonClick")) << h.LastError();
  EXPECT_TRUE(h.Log().Contains("[UIAudioManager.PlaySound]= Clock"));
  ASSERT_NE(Shown<Window_ExamProgress>(), nullptr);
  // This advance and the 1.3 s one after it bracket the end of the progress: at 1.2 s the Complete
  // sound must not have played, and by 2.5 s it must have.
  h.Advance(1.2f);
  h.Screenshot("exam_progress");
  EXPECT_FALSE(h.Log().Contains("[UIAudioManager.PlaySound]= Complete"));
  h.Advance(1.3f);
  EXPECT_TRUE(h.Log().Contains("[UIAudioManager.PlaySound]= Complete"));
  EXPECT_TRUE(h.Log().Contains("[UIAudioManager.PlayMusic]= End"));
  h.Advance(0.8f);

  // The exam end over the game screen.
  auto* end = dynamic_cast<Mission_ExamEnd*>(Current());
  ASSERT_NE(end, nullptr);
  // The game screen stays on the stack beneath the exam end. The retake test relies on that order
  // when it comes back to the game.
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, (std::vector<std::string>{"Mission_Game", "Mission_ExamEnd"}));
  Controller_ExamEnd* con = end->Con();
  GameStatus& s = GameData::Status();
  EXPECT_EQ(con->ref_myScore.Get()->Text(), "640");
  // The grade is drawn, so it is kept here and the star picture and the school list below are
  // checked against it, whichever of the two grades came up.
  int grade = s.rankStar;
  EXPECT_TRUE(grade == 8 || grade == 7) << grade;  // 640 sits at the bottom of grade 8's range
  // The two lines are drawn as well, so ranges are checked instead of values: the lower end is
  // allowed and the upper is not, so 395 passes for the first line and 421 fails. std::stoi throws
  // on a label without a number, which also fails the test.
  int univ = std::stoi(con->ref_univLine.Get()->Text()), coll = std::stoi(con->ref_collLine.Get()->Text());
  EXPECT_GE(univ, 395);
  EXPECT_LT(univ, 421);
  EXPECT_GE(coll, 180);
  EXPECT_LT(coll, 201);
  EXPECT_GT(std::stoi(con->ref_provinceIndex.Get()->Text()), std::stoi(con->ref_samePeople.Get()->Text()));
  // Textures are compared, not sprites, so the check holds even where two loads hand out separate
  // sprite objects for one picture.
  EXPECT_EQ(con->ref_rankStar.Get()->sprite->texture, Prop_SchoolItem::LoadRankStar(grade)->texture);
  EXPECT_TRUE(con->ref_buttonRetake.Get()->ActiveSelf());  // node 41 follows
  h.Screenshot("exam_end");

  // The buffs of the run.
  ASSERT_TRUE(Tap(end, "ButtonPiles")) << h.LastError();
  h.Advance(0.6f);
  ASSERT_NE(Shown<Window_Piles>(), nullptr);
  WindowDirector::s()->Close<Window_Piles>();
  h.Advance(0.3f);

  // Apply: the school list of the grade.
  ASSERT_TRUE(Tap(end, "ButtonApplication")) << h.LastError();
  h.Advance(1.0f);
  auto* school = dynamic_cast<Mission_School*>(Current());
  ASSERT_NE(school, nullptr);
  Controller_School* list = school->Con();
  // The expected count is taken from the table itself, each match adding 1, so the test survives
  // edits of the school data. It does need six or more schools in the grade, because a second page
  // is opened further down.
  size_t ofGrade = 0;
  for (auto& [id, u] : GameData::GetData<UnivCfg_Univ>().Dict) ofGrade += u.star == grade;
  ASSERT_EQ(list->m_schoolsForPage.size(), ofGrade);
  EXPECT_EQ(Lines(list).size(), std::min<size_t>(5, ofGrade));
  // A whole-number division rounded up, with five lines to a page: 12 schools give (12 - 1) / 5 +
  // 1 = 3 pages, and 10 give 9 / 5 + 1 = 2.
  EXPECT_EQ(list->ref_pageText.Get()->Text(), "1/" + std::to_string((ofGrade - 1) / 5 + 1));
  EXPECT_EQ(list->ref_regionText.Get()->Text(), "地区筛选");
  h.Screenshot("school_list");

  // A page on.
  ASSERT_TRUE(Tap(school, "Pager/ButtonNext")) << h.LastError();
  EXPECT_EQ(list->currentPage, 1);
  EXPECT_EQ(list->ref_pageText.Get()->Text(), "2/" + std::to_string((ofGrade - 1) / 5 + 1));

  // The filter: the side bar slides in; a province narrows the list.
  ASSERT_TRUE(Tap(school, "Header/ButtonFilter")) << h.LastError();
  h.Advance(0.3f);
  EXPECT_TRUE(list->ref_filterRegionTransf.Get()->ActiveSelf());
  // An x of 0 is the bar's place when fully slid in; the 0.3 s above must cover the whole slide.
  EXPECT_FLOAT_EQ(list->ref_regionSideBar.Get()->Rect().anchoredPosition.x, 0);
  // One option for each province, plus the one that lifts the filter.
  ASSERT_EQ(list->m_regions.size(), GameData::GetData<Data_Province>().Dict.size() + 1);
  h.Screenshot("school_filter");
  // Taken from a school already listed, so the filtered list cannot come out empty. The name is
  // copied to a string before the tap, since the tap rebuilds the list it is read from.
  std::string province = list->m_schoolsForPage.front()->province.str();
  ASSERT_TRUE(Tap(list->m_regions[province].Get()->GetView())) << h.LastError();
  EXPECT_EQ(list->currentPage, 0);
  EXPECT_EQ(list->currentProvince, province);
  // Checks the unselected options too: the previous choice has to lose its mark when the new one
  // gains it.
  for (auto& [name, option] : list->m_regions) EXPECT_EQ(option.Get()->IsSelected(), name == province) << name;
  for (auto* u : list->m_schoolsForPage) EXPECT_EQ(u->province, province);
  EXPECT_TRUE(list->ref_filterRegionTransf.Get()->ActiveSelf());          // stays open
  ASSERT_TRUE(Tap(list->ref_filterRegionTransf.Get())) << h.LastError();  // the dimmed cover closes it
  h.Advance(0.3f);
  EXPECT_FALSE(list->ref_filterRegionTransf.Get()->ActiveSelf());

  // Back to the exam end: the same sitting shows the same result.
  std::string shownUniv = con->ref_univLine.Get()->Text(), shownRank = con->ref_provinceIndex.Get()->Text();
  ASSERT_TRUE(Tap(school, "Header/ButtonReturn")) << h.LastError();
  h.Advance(0.6f);
  // The same mission object has to return, not a new one, so con is still valid and the labels can
  // be compared with the texts copied before leaving. A fresh draw would most likely change them.
  ASSERT_EQ(Current(), end);
  EXPECT_EQ(s.rankStar, grade);
  EXPECT_EQ(con->ref_univLine.Get()->Text(), shownUniv);
  EXPECT_EQ(con->ref_provinceIndex.Get()->Text(), shownRank);

  // A school: the certificate, and the record written to the save file.
  ASSERT_TRUE(Tap(end, "ButtonApplication")) << h.LastError();
  h.Advance(0.6f);
  Prop_SchoolItem* first = Lines(school->Con()).front();
  // Read before the tap and then expected on the certificate, in the saved record and in the file,
  // tying all three to the line pressed.
  std::string univName = first->ref_schoolName.Get()->Text();
  ASSERT_TRUE(Tap(first->GetView())) << h.LastError();
  h.Advance(1.0f);
  Window_Graduate* cert = Shown<Window_Graduate>();
  ASSERT_NE(cert, nullptr);
  EXPECT_EQ(cert->ref_univNameOuter.Get()->Text(), univName);
  EXPECT_EQ(cert->ref_univNameInner.Get()->Text(), univName);
  EXPECT_EQ(cert->ref_univSealName.Get()->Text(), univName);
  EXPECT_EQ(cert->ref_playerName.Get()->Text(), "林小满");
  EXPECT_EQ(cert->ref_dateText.Get()->Text(), ExamRules::CertificateDate(s.timestamp, 0));
  // Parsed again from disk instead of read from the save in memory, so it fails if the record was
  // set but never written.
  Save_Status onDisk = ResourceManager::LoadJson<Save_Status>(DataManager::SavefilePath("save_status.json"));
  EXPECT_TRUE(onDisk.record_completed);
  EXPECT_EQ(onDisk.record_score, 640);
  EXPECT_EQ(onDisk.record_name, "林小满");
  EXPECT_EQ(onDisk.record_profilePath, "profile_02");
  EXPECT_EQ(onDisk.record_schoolName, univName);
  h.Screenshot("certificate");

  // The picture: a PNG of the certificate at its design size.
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonSave")) << h.LastError();
  h.Advance(0.3f);
  h.Screenshot("certificate_saved");
  std::vector<fs::path> pictures;
  for (auto& e : fs::directory_iterator(CertificatePicture::Folder())) pictures.push_back(e.path());
  // Exactly one picture, which holds only if the folder was empty when the test began.
  ASSERT_EQ(pictures.size(), 1u);
  // The message names the picture relative to its folder, and the log also holds the full path,
  // which the next check looks for.
  EXPECT_TRUE(h.Log().Contains("通知书已保存到 Certificates/" + pictures[0].filename().string()));
  EXPECT_TRUE(h.Log().Contains(pictures[0].string()));
  // Going up twice from the picture gives the parent of its folder, which must equal the parent of
  // the save folder: the two folders are siblings.
  EXPECT_EQ(pictures[0].parent_path().parent_path(), fs::path(DataManager::SavefileDir()).parent_path());
  EXPECT_EQ(pictures[0].filename().string().find("林小满"), std::string::npos);
  SDL_Surface* png = IMG_Load(pictures[0].c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 860);
  EXPECT_EQ(png->h, 1200);
  // RGBA32 has four bytes to a pixel whatever the PNG decoder chose, which the uint32_t reads
  // below depend on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  std::set<uint32_t> colours;
  // Samples every seventh pixel both ways, 123 columns by 172 rows of the 860 x 1200 picture. The
  // pitch is in bytes and may include padding, so pitch / 4 is the step from one row to the next,
  // not the width.
  for (int y = 0; y < rgba->h; y += 7)
    for (int x = 0; x < rgba->w; x += 7) colours.insert(static_cast<uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
  EXPECT_GT(colours.size(), 50u);  // paper, border, text, seal: not blank
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  // Keeps a copy beside the screenshots. Without overwrite_existing, copy_file would throw on a
  // second run, when the target is already there.
  fs::copy_file(pictures[0], h.OutputDir() + "/exam_certificate_picture.png", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonSave")) << h.LastError();  // a second one never overwrites
  // Nothing is advanced between the tap and the count, so the second file must be on disk by the
  // time the tap returns.
  EXPECT_EQ(std::distance(fs::directory_iterator(CertificatePicture::Folder()), fs::directory_iterator()), 2);

  // Restart: the review question first; no; then the video, then the title,
  // reporting that the player left the game.
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonRestart")) << h.LastError();
  h.Advance(0.6f);
  Window_Ensure* ask = Shown<Window_Ensure>();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->ref_title.Get()->Text(), "前往好评");
  // No ad load may start while the question is still open; the first one comes with the second
  // press of restart.
  EXPECT_EQ(net->loads.size(), 0u);
  h.Screenshot("certificate_review");
  ASSERT_TRUE(Tap(ask, "Content/Panel/ButtonNo")) << h.LastError();
  h.Advance(0.4f);
  EXPECT_EQ(Shown<Window_Ensure>(), nullptr);
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonRestart")) << h.LastError();
  // Having answered no, the player is not asked again: the same button now goes straight to the
  // video.
  EXPECT_EQ(Shown<Window_Ensure>(), nullptr);
  EXPECT_EQ(net->loads.size(), 1u);
  EXPECT_EQ(Current(), school);  // nothing moves before the video
  Video(true);
  h.Advance(0.6f);
  EXPECT_TRUE(h.Log().Contains("[AntiAddictionGate.LeaveGame]"));
  EXPECT_NE(dynamic_cast<Mission_Title*>(Current()), nullptr);
  // Going to the title empties the stack, so the game, the exam end and the school list are gone
  // from it.
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, (std::vector<std::string>{"Mission_Title"}));
  EXPECT_EQ(s.playerName, "林小满");  // the next run's set-up clears it, not the way out
}

// Tries the retake three ways on one exam end: refused, granted too late and granted in time. The
// first two must leave the run at node 40, or the third would start from the wrong place.
TEST_F(ExamWorld, TheRetakeByAVideoContinuesTheRunAtTheNextNode) {
  RunAtEnd(40, 520);
  SitExam();
  auto* end = dynamic_cast<Mission_ExamEnd*>(Current());
  ASSERT_NE(end, nullptr);
  GameStatus& s = GameData::Status();
  // A copy, because s refers to the live status; a reference would be compared with itself after
  // the retake.
  std::vector<std::string> buffs = s.buffList;
  auto reses = s.currentReses;

  // Refused: nothing changes.
  ASSERT_TRUE(Tap(end, "ButtonRetake")) << h.LastError();
  EXPECT_TRUE(h.Log().Contains("复读高四"));
  Video(false);
  h.Advance(1.0f);
  EXPECT_EQ(Current(), end);
  EXPECT_EQ(s.time_index, 40);

  // Granted after the player went on to the school list: nothing retakes.
  ASSERT_TRUE(Tap(end, "ButtonRetake")) << h.LastError();
  h.Advance(0.1f);
  // Moves to the school list while the video is still pending, so its reward arrives when the exam
  // end is no longer the current screen.
  MissionDirector::s()->Call<Mission_School>()->Start(s);
  Video(true);
  h.Advance(1.0f);
  EXPECT_NE(dynamic_cast<Mission_School*>(Current()), nullptr);
  EXPECT_EQ(s.time_index, 40);
  // Takes the school list off again, so the same exam end is current for the third try.
  MissionDirector::s()->Return();
  h.Advance(0.6f);
  ASSERT_EQ(Current(), end);

  // Granted: back on the game screen, the next node deals, the run kept.
  ASSERT_TRUE(Tap(end, "ButtonRetake")) << h.LastError();
  Video(true);
  h.Advance(1.0f);
  auto* game = dynamic_cast<Mission_Game*>(Current());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(s.time_index, 41);
  EXPECT_FALSE(s.isEnd);
  // The run has to leave the end mode as well as the end node, since the mode named here is the
  // one asked for its cards below.
  EXPECT_NE(s.currentModeID, "end");
  EXPECT_EQ(s.buffList, buffs);
  EXPECT_EQ(s.attachedScore, 520);
  ModeBase* mode = game->GetView()->Find("Panel_Mode")->GetComponentInChildren<Panel_Mode>()->GetMode(s.currentModeID);
  ASSERT_NE(mode, nullptr);
  int dealt = 0;
  // HasCard gives 1 for each filled slot, so the sum is the number of cards on the table; more
  // than none shows that the node really dealt.
  for (size_t i = 0; i < mode->CardTable.size(); ++i) dealt += mode->HasCard(static_cast<int>(i));
  EXPECT_GT(dealt, 0);

  // The next exam is a new sitting: drawn anew (the score may differ now).
  EXPECT_EQ(end->Con()->Result()->score, 520);
}

// No node follows 48, in contrast to 40, where the button is shown.
TEST_F(ExamWorld, NoRetakeAtTheRunsLastEndNode) {
  RunAtEnd(48, 700);
  SitExam();
  auto* end = dynamic_cast<Mission_ExamEnd*>(Current());
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->Con()->ref_buttonRetake.Get()->ActiveSelf());
  // The hidden button cannot be tapped, so its handler is called directly: it has to refuse by
  // itself, without requesting a video.
  end->Con()->ButtonRetake();
  EXPECT_EQ(net->loads.size(), 0u);
}

TEST_F(ExamWorld, TheReviewYesSavesItGoesToTheTitleWithoutAVideo) {
  RunAtEnd(40, 600);
  SitExam();
  MissionDirector::s()->Call<Mission_School>()->Start(GameData::Status());
  h.Advance(1.0f);
  // Opens the certificate directly over the school list, sparing the walk through its lines; Start
  // hands it the run before SetData names the school.
  Window_Graduate* cert = WindowDirector::s()->Open<Window_Graduate>();
  cert->Start(GameData::Status());
  cert->SetData("浙江大学");
  h.Advance(0.6f);
  Settings::Set("store_review_url", "https://example.invalid/review");
  // The command "true" exits successfully and does nothing else, so the launch counts as done
  // while no browser appears.
  engine::Platform::SetBrowserLauncher("true");  // opens nothing
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonRestart")) << h.LastError();
  h.Advance(0.6f);
  ASSERT_NE(Shown<Window_Ensure>(), nullptr);
  ASSERT_TRUE(Tap(Shown<Window_Ensure>(), "Content/Panel/ButtonYes")) << h.LastError();
  h.Advance(0.6f);
  // Read back from disk, so the answer is known to outlast this session.
  EXPECT_TRUE(ResourceManager::LoadJson<Save_Status>(DataManager::SavefilePath("save_status.json")).record_commented);
  EXPECT_EQ(net->loads.size(), 0u);
  EXPECT_NE(dynamic_cast<Mission_Title*>(Current()), nullptr);
  EXPECT_TRUE(h.Log().Contains("[AntiAddictionGate.LeaveGame]"));
}

// Two ways for the video to give no reward, a load that fails and a video that is refused, must
// both end at the title.
TEST_F(ExamWorld, AFailedOrRefusedVideoStillLeavesTheCertificate) {
  for (bool loadFails : {true, false}) {
    RunAtEnd(40, 600);
    GameData::GetSave<Save_Status>().Data.record_commented = true;  // no review question
    Window_Graduate* cert = WindowDirector::s()->Open<Window_Graduate>();
    cert->Start(GameData::Status());
    cert->SetData("浙江大学");
    h.Advance(0.6f);
    // The log keeps growing over both rounds, so the lines are counted before the restart and
    // compared afterwards as a difference.
    int leaves = 0;
    for (auto& line : h.Log().Lines()) leaves += line.text.find("[AntiAddictionGate.LeaveGame]") != std::string::npos;
    cert->OnRestart();
    if (loadFails) {
      net->FailLoad(-1, "no fill");
      // Waits one second past the director's time-out, so the restart has its answer even if the
      // failed load is not reported until the time-out runs out.
      h.Advance(AdDirector::TIME_OUT_SECONDS + 1.0f);
    } else {
      Video(false);
      h.Advance(1.0f);
    }
    int after = 0;
    for (auto& line : h.Log().Lines()) after += line.text.find("[AntiAddictionGate.LeaveGame]") != std::string::npos;
    // Exactly one more: none would strand the player on the certificate, and two would mean that
    // the failure and the time-out each ran the way out.
    EXPECT_EQ(after, leaves + 1) << loadFails;
    EXPECT_NE(dynamic_cast<Mission_Title*>(Current()), nullptr) << loadFails;
  }
}

// Found by the monkey: the video of the certificate's restart fails, the
// player closes the certificate and taps the school list's return, and the
// way out to the title, run by the failure 0.5 s after the video, starts
// while the return waits. The title overtakes the return: no error, the
// title alone on the stack and current, the cover down.
TEST_F(ExamWorld, TheWayOutOfAFailedVideoOvertakesTheSchoolListsReturn) {
  RunAtEnd(40, 600);
  SitExam();
  auto* end = dynamic_cast<Mission_ExamEnd*>(Current());
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE(Tap(end, "ButtonApplication")) << h.LastError();
  h.Advance(1.0f);
  auto* school = dynamic_cast<Mission_School*>(Current());
  ASSERT_NE(school, nullptr);
  ASSERT_TRUE(Tap(Lines(school->Con()).front()->GetView())) << h.LastError();
  h.Advance(1.0f);
  Window_Graduate* cert = Shown<Window_Graduate>();
  ASSERT_NE(cert, nullptr);
  // The first press raises the review question and the no dismisses it; the press after that
  // starts the video.
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonRestart")) << h.LastError();
  h.Advance(0.6f);
  ASSERT_TRUE(Tap(Shown<Window_Ensure>(), "Content/Panel/ButtonNo")) << h.LastError();
  h.Advance(0.4f);
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonRestart")) << h.LastError();
  // FinishLoad is tried until it reports success, with 0.05 s between tries and 20 at most, so the
  // wait is bounded at one second.
  for (int i = 0; i < 20 && !net->FinishLoad(); ++i) h.Advance(0.05f);
  h.Advance(0.1f);
  ASSERT_TRUE(net->VideoError(50001, "playback"));
  // Cleared once the video has failed, so the errors and title openings counted below belong to
  // the overtaking alone.
  h.Log().Clear();
  ASSERT_TRUE(Tap(cert, "Content/Buttons/ButtonClose")) << h.LastError();
  h.Advance(0.3f);
  ASSERT_EQ(Shown<Window_Graduate>(), nullptr);
  ASSERT_TRUE(Tap(school, "Header/ButtonReturn")) << h.LastError();
  h.Advance(0.3f);  // the way out begins 0.5 s after the video, the return ends 0.4 s after the tap
  // Counted from the video's error and leaving out the taps' own time: the return is tapped at 0.3
  // s and would end at 0.7 s, the way out starts at 0.5 s, and this check is at 0.6 s, between the
  // two.
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, (std::vector<std::string>{"Mission_Title"}));
  // Long enough for the overtaken return to reach its end, where it must neither log an error nor
  // bring an older screen back.
  h.Advance(1.5f);
  int titleOpens = 0;
  for (const engine::LogLine& line : h.Log().Lines()) {
    EXPECT_FALSE(line.level == engine::LogLevel::Error) << line.text;
    // The whole line is compared, so each opening of the title adds exactly one.
    titleOpens += line.text == "[UIAudioManager.PlayMusic]= Title";
  }
  EXPECT_EQ(titleOpens, 1);  // opened once, by the way out
  auto* title = dynamic_cast<Mission_Title*>(Current());
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->GetView()->ActiveInHierarchy());
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, (std::vector<std::string>{"Mission_Title"}));
  // The stack of keys and the map of mission objects are separate, so both are checked: an
  // overtaken screen left in the map would not show in the keys.
  EXPECT_EQ(MissionDirector::s()->Children.size(), 1u);
  EXPECT_EQ(MissionDirector::s()->Children.count("Mission_Title"), 1u);
  EXPECT_FALSE(Project::s()->NoTouch());
  EXPECT_TRUE(h.Log().Contains("[AntiAddictionGate.LeaveGame]"));
}

TEST_F(ExamWorld, TheRecordWindowShowsTheBestRunOrNone) {
  // A reference to the live save data: the fields set below are what the window reads at its next
  // Refresh, with no file involved.
  Save_Status& save = GameData::GetSave<Save_Status>().Data;
  GameData::Status().Clear();
  MissionDirector::s()->Goto<Mission_Game>()->ResetGame();  // the record opens over the game's settings
  h.Advance(0.6f);
  ServeWindows();
  Window_Highscore* w = WindowDirector::s()->Open<Window_Highscore>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(h.Log().Contains("[UIAudioManager.PlaySound]= OpenWindow"));
  EXPECT_EQ(w->ref_windowState.Get()->GetView()->Find("Empty")->ActiveSelf(), true);
  EXPECT_EQ(w->ref_profile.Get()->sprite->texture, ResourceManager::LoadProfile("ui_profile_default")->texture);
  EXPECT_EQ(w->ref_score.Get()->Text(), "");
  h.Advance(0.6f);
  h.Screenshot("highscore_empty");

  // Setting the fields does not redraw the open window; the Refresh below makes it switch from its
  // Empty view to its Record view.
  save.record_completed = true;
  save.record_score = 688;
  save.record_name = "林小满";
  save.record_schoolName = "复旦大学";
  save.record_profilePath = "profile_02";
  w->Refresh();
  EXPECT_TRUE(w->ref_windowState.Get()->GetView()->Find("Record")->ActiveSelf());
  EXPECT_EQ(w->ref_score.Get()->Text(), "688分");
  EXPECT_EQ(w->ref_name.Get()->Text(), "林小满");
  EXPECT_EQ(w->ref_school.Get()->Text(), "复旦大学");
  EXPECT_EQ(w->ref_profile.Get()->sprite->texture, ResourceManager::LoadProfile("profile_02")->texture);
  h.Screenshot("highscore_record");

  // A picture name the profile table does not hold is not loaded.
  save.record_profilePath = "../../etc/passwd";
  w->Refresh();
  // The window showed profile_02 a moment ago, so this also proves that the rejected name puts the
  // default picture back instead of leaving the old one.
  EXPECT_EQ(w->ref_profile.Get()->sprite->texture, ResourceManager::LoadProfile("ui_profile_default")->texture);
  EXPECT_TRUE(h.Log().Contains("is not an avatar of the profile table"));

  // The settings window's "最高纪录" opens it.
  WindowDirector::s()->Close<Window_Highscore>();
  // Lets the record window finish closing, so that the one found after the tap is the one the
  // settings window opened.
  h.Advance(0.4f);
  Window_Setting* setting = WindowDirector::s()->Open<Window_Setting>();
  h.Advance(0.6f);
  ASSERT_TRUE(Tap(setting, "Content/Panel/ButtonHighScore")) << h.LastError();
  h.Advance(0.6f);
  EXPECT_NE(Shown<Window_Highscore>(), nullptr);
  ASSERT_TRUE(Tap(Shown<Window_Highscore>(), "Content/Panel/ButtonClose")) << h.LastError();
  h.Advance(0.4f);
  EXPECT_EQ(Shown<Window_Highscore>(), nullptr);
}

TEST_F(ExamWorld, ThePagerAndTheFilterOverTwelveSchools) {
  // Twelve schools of grade 3 (eight in 北京, four in 上海), one of grade 4.
  Datafile<UnivCfg_Univ>& univ = GameData::GetData<UnivCfg_Univ>();
  // The real table is set aside and put back on the last line, because the test replaces data that
  // the rest of the game reads.
  auto saved = univ.Dict;
  univ.Dict.clear();
  // Schools 0 to 7 are in 北京 and 8 to 12 in 上海, and number 12 alone has grade 4. 上海 thus holds
  // five schools but four of grade 3, so the count of four below shows that the filter applies
  // province and grade together.
  for (int i = 0; i < 13; ++i) {
    UnivCfg_Univ u;
    u.name = "学校" + std::to_string(i);
    u.province = i < 8 ? "北京" : "上海";
    u.star = i == 12 ? 4 : 3;
    u.is_univ = true;
    univ.Dict.insert_or_assign("U" + std::to_string(i), u);
  }
  GameStatus& s = GameData::Status();
  s.Clear();
  // Set by hand, since no exam is sat here; the list takes its grade from the status.
  s.rankStar = 3;
  MissionDirector::s()->Goto<Mission_School>()->Start(s);
  h.Advance(1.0f);
  auto* screen = dynamic_cast<Mission_School*>(Current());
  ASSERT_NE(screen, nullptr);
  Controller_School* c = screen->Con();
  EXPECT_EQ(c->m_schoolsForPage.size(), 12u);
  // Twelve schools at five to a page make pages of 5, 5 and 2. ButtonLast steps one page back
  // instead of jumping to the final page, so on the first page it changes nothing.
  struct Step {
    const char* tap;
    std::string page;
    size_t lines;
  } steps[] = {
      {"", "1/3", 5},
      {"Pager/ButtonLast", "1/3", 5},
      {"Pager/ButtonNext", "2/3", 5},
      {"Pager/ButtonNext", "3/3", 2},
      {"Pager/ButtonNext", "3/3", 2},  // the last page holds
  };
  for (const Step& st : steps) {
    if (*st.tap) {
      ASSERT_TRUE(Tap(screen, st.tap)) << h.LastError();
    }
    EXPECT_EQ(c->ref_pageText.Get()->Text(), st.page) << st.tap;
    EXPECT_EQ(Lines(c).size(), st.lines) << st.page;
  }
  // The list keeps the order in which the schools were inserted. Sorted by key, U10 and U11 would
  // come before U2, and 学校9 would be the last line.
  EXPECT_EQ(Lines(c).back()->ref_schoolName.Get()->Text(), "学校11");

  // A province turns to page 0 and marks only its option.
  c->OpenFilterRegion();
  h.Advance(0.3f);
  ASSERT_TRUE(Tap(c->m_regions["上海"].Get()->GetView())) << h.LastError();
  // The pager stood on page index 2. Kept there, the list would start at entry 2 * 5 = 10 of only
  // four schools and show nothing.
  EXPECT_EQ(c->currentPage, 0);
  EXPECT_EQ(c->ref_pageText.Get()->Text(), "1/1");
  EXPECT_EQ(Lines(c).size(), 4u);
  for (auto& [name, option] : c->m_regions) EXPECT_EQ(option.Get()->IsSelected(), name == "上海") << name;
  EXPECT_EQ(c->m_regions[""].Get()->ref_optionText.Get()->Text(), "所有学校");

  // A grade with no school: no lines, "1/1", the pager stays.
  s.rankStar = 9;
  // No school above has grade 9. Init reads the grade again and rebuilds the list from its first
  // page.
  c->Init();
  EXPECT_EQ(Lines(c).size(), 0u);
  EXPECT_EQ(c->ref_pageText.Get()->Text(), "1/1");
  // With a single page there is nowhere to go, so the index has to hold at 0 even for an empty
  // list.
  c->PageNext();
  EXPECT_EQ(c->currentPage, 0);
  EXPECT_FALSE(c->ref_filterRegionTransf.Get()->ActiveSelf());  // Init closes the filter
  univ.Dict = saved;
}

// Checks the string of label tags built from a school's flags. The flag is_univ has no tag of its
// own; its absence adds Coll at the end.
TEST(ExamSchoolItem, LabelsInTheirOrder) {
  UnivCfg_Univ u;
  u.is_211 = u.is_985 = true;
  u.is_univ = false;
  EXPECT_EQ(Prop_SchoolItem::Vocabs(u),
            Prop_SchoolItem::AddVocab("211") + Prop_SchoolItem::AddVocab("985") + Prop_SchoolItem::AddVocab("Coll"));
  EXPECT_EQ(Prop_SchoolItem::AddVocab("C9"), "<sprite=\"SchoolLabelSpriteAsset\" name=\"Label_C9\">");
  // Resets every flag to its default, so setting is_univ alone gives the one case here with no
  // tags.
  u = {};
  u.is_univ = true;
  EXPECT_EQ(Prop_SchoolItem::Vocabs(u), "");
  // With all flags on and is_univ off, all seven tags appear at once, which fixes their complete
  // order; the first case fixed it for three.
  u.is_c9 = u.is_211 = u.is_985 = u.is_dfc = u.is_opos = u.is_priv = true;
  u.is_univ = false;
  std::string all;
  for (const char* v : {"C9", "211", "985", "DFC", "OPOS", "Priv", "Coll"}) all += Prop_SchoolItem::AddVocab(v);
  EXPECT_EQ(Prop_SchoolItem::Vocabs(u), all);
}
