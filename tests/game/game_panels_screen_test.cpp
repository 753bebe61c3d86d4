// The game screen: set-up on open, the refresh order, the resource cells,
// the score digits and change label, and the default run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawAhead.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/game/DefaultRun.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Panel_Score.h"
#include "examyear/modes/Panel_Timeline.h"
#include "examyear/modes/Prop_Res.h"
#include "examyear/modes/Prop_ScoreNumAnim.h"
#include "examyear/modes/Prop_TimeNode.h"
#include "examyear/modes/Window_TaskPlan.h"
#include "examyear/run/GameMethod.h"
#include "examyear/services/StandInAdVideo.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/ui/Palette.h"
#include "game_panels_world.h"

namespace {

std::string CellCount(Panel_Res* panel, const std::string& id) {
  Prop_Res* cell = panel->Find(id);
  return cell ? cell->ref_count.Get()->Text() : "<none>";
}

std::string Digits(Panel_Score* s) {
  return s->ref_totalScoreHundred.Get()->Text() + s->ref_totalScoreTen.Get()->Text() +
         s->ref_totalScoreOne.Get()->Text();
}

// The digit a player sees on a score digit: the top flip turning over it
// (its flap once it faces the viewer, else the plate's digit), or the label.
std::string VisibleDigit(engine::Label* digit) {
  Prop_ScoreNumAnim* top = nullptr;
  for (const auto& child : digit->GetView()->Children())
    if (auto* f = child->GetComponent<Prop_ScoreNumAnim>(); f && child->ActiveSelf() && !child->IsDestroyPending())
      top = f;
  if (!top) return digit->Text();
  if (top->ref_lower->ActiveSelf()) return top->ref_lowerText->Text();
  engine::Label* old = top->ref_oldUpperText.Get();
  return old->GetView()->ActiveSelf() ? old->Text() : top->ref_upperText->Text();
}

// A mode panel that records what the other panels show when it refreshes.
class SpyModePanel : public IPanelMode {
 public:
  int inits = 0;
  struct Seen {
    bool isRound;
    int32_t calScore;
    int32_t attachedScore;
    std::string firstCell;
    bool timelineSelected;
  };
  std::vector<Seen> seen;
  Controller_Game* con = nullptr;
  void Init(GameStatus&) override { ++inits; }
  void Refresh() override {
    GameStatus& s = GameData::Status();
    Panel_Timeline* t = con->ref_panelTimeline.Get();
    bool selected = !t->m_timenodes.empty() && t->m_timenodes[static_cast<size_t>(s.time_index - 1)].Get() &&
                    t->m_timenodes[static_cast<size_t>(s.time_index - 1)].Get()->Selected();
    seen.push_back({s.isRound, s.calScore, s.attachedScore, CellCount(con->PanelRes(), "Res_0001"), selected});
  }
};

}  // namespace

TEST(GamePanelsScreen, OpeningWithResetSetsTheRunUpAndTheOfferWaitsForTheNodeMessage) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->isReset);
  Controller_Game* con = game->Con();
  ASSERT_NE(con, nullptr);

  // One cell per resource, in table order, all 0.
  Panel_Res* res = con->PanelRes();
  const auto& table = GameData::GetData<Data_Res>().Dict;
  ASSERT_EQ(res->Reses().size(), table.size());
  size_t i = 0;
  for (const auto& [id, record] : table) {
    EXPECT_EQ(res->GetView()->Child(i)->Name(), id);
    EXPECT_EQ(CellCount(res, id), "0");
    ++i;
  }
  EXPECT_EQ(Digits(con->ref_panelScore.Get()), "000");
  EXPECT_FALSE(w.Status().isRound);
  EXPECT_TRUE(w.h.Log().Contains("[UIAudioManager.PlayMusic]= Game"));

  // Node 1's message is open; the task offer waits until it is closed.
  ASSERT_TRUE(w.WindowShown("Window_Inform"));
  EXPECT_FALSE(w.WindowShown("Window_TaskPlan"));
  EXPECT_FALSE(w.Screen("Panel_Task/TaskBody")->ActiveSelf());
  w.h.Advance(1.0f);
  EXPECT_FALSE(w.WindowShown("Window_TaskPlan"));
  ASSERT_TRUE(w.h.Tap(std::string(GamePanelsWorld::kWindows) + "Window_Inform/Content/WindowBody/Full/ButtonOK"))
      << w.h.LastError();
  // The tap's second frame closed the message; the offer opens in the next.
  w.h.Step();
  EXPECT_TRUE(w.WindowShown("Window_TaskPlan"));

  // Reached again without the flag (a Return), the screen keeps its run.
  w.Status().attachedScore = 30;
  game->Open();
  EXPECT_EQ(w.Status().attachedScore, 30);
}

TEST(GamePanelsScreen, RefreshRunsResourcesTimelineTaskScoreThenModeAndClearsIsRound) {
  GamePanelsWorld w;
  // The spy takes the mode panel's place before the screen sets the run up.
  w.Status().Clear();
  Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>();
  ASSERT_NE(game, nullptr);
  auto* spy = game->GetView()->Find("Panel_Mode")->CreateChild("Spy")->AddComponent<SpyModePanel>();
  spy->con = game->Con();
  game->Con()->ref_panelMode = spy;
  game->ResetGame();
  w.h.Advance(0.5f);
  EXPECT_EQ(spy->inits, 1);
  ASSERT_EQ(spy->seen.size(), 1u);
  EXPECT_TRUE(spy->seen[0].isRound);  // the mode deals while the node is new
  EXPECT_TRUE(spy->seen[0].timelineSelected);

  // A running task of Res_0001 due with this gain: the refresh pays it before
  // the score is computed, and the mode sees everything already drawn.
  GameStatus& s = w.Status();
  s.currentTask.taskID = "Task_0001";
  s.currentTask.checkRes = "Res_0001";
  s.currentTask.checkValue = 1;
  s.currentTask.isGoing = true;
  GameMethod::AddRes(w.Status(), "Res_0001", 1, true);
  ASSERT_EQ(spy->seen.size(), 2u);
  const int32_t award = GameData::GetData<Data_Task>("Task_0001").award_score;
  EXPECT_FALSE(spy->seen[1].isRound);
  EXPECT_EQ(spy->seen[1].firstCell, "1");
  EXPECT_EQ(spy->seen[1].attachedScore, award);
  EXPECT_EQ(spy->seen[1].calScore, award);
  EXPECT_EQ(s.finishTaskCount, 1);
  EXPECT_FALSE(s.isRound);
}

TEST(GamePanelsScreen, ResourceCellsFollowTheHeldCounts) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Panel_Res* res = game->Con()->PanelRes();
  GameMethod::AddRes(w.Status(), "Res_0002", 1, true);
  EXPECT_EQ(CellCount(res, "Res_0001"), "0");
  EXPECT_EQ(CellCount(res, "Res_0002"), "1");
  GameMethod::AddRes(w.Status(), "Res_0003", -1, true);
  EXPECT_EQ(CellCount(res, "Res_0003"), "-1");
  EXPECT_NE(res->Find("Res_0002")->ref_iconRich.Get()->Text().find("name=\"math\""), std::string::npos);

  // The tutorial's panel: three cells; a held resource without one is logged.
  GameStatus tutorial;
  tutorial.currentReses.insert_or_assign("Res_0001", 2);
  tutorial.currentReses.insert_or_assign("Res_0009", 1);
  res->Init(tutorial);
  w.h.Advance(0);  // the old cells go at the end of the frame
  ASSERT_EQ(res->Reses().size(), 3u);
  EXPECT_EQ(res->GetView()->ChildCount(), 3u);
  res->Refresh();
  EXPECT_EQ(CellCount(res, "Res_0001"), "2");
  EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Error, "Res_0009"));
}

TEST(GamePanelsScreen, ScoreDigitsFlipAndTheChangeLabelRisesHoldsAndFades) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Panel_Score* score = game->Con()->ref_panelScore.Get();
  GameMethod::AddScore(w.Status(), 95, true);
  w.h.Advance(2.0f);
  ASSERT_EQ(Digits(score), "095");
  w.ForgetSounds();

  GameMethod::AddScore(w.Status(), 7, true);  // 95 -> 102
  const double t0 = engine::Time::Now();
  EXPECT_EQ(w.Status().calScore, 102);
  EXPECT_EQ(w.SoundCount("ChangeScore"), 3);  // every digit changed
  engine::Label* inc = score->ref_increasing.Get();
  engine::View* incView = inc->GetView();
  const engine::Vec2 anchor = incView->Rect().anchoredPosition + engine::Vec2{0, Panel_Score::INCREASING_RISE};
  EXPECT_EQ(inc->Text(), "+7");
  EXPECT_TRUE(incView->ActiveSelf());
  EXPECT_FLOAT_EQ(inc->color.a, 0);
  EXPECT_NEAR(inc->color.r, Palette::Gain.r, 1e-5);  // a gain's colour
  EXPECT_NEAR(inc->color.g, Palette::Gain.g, 1e-5);

  w.h.Advance(0.25f);  // risen, faded in; the flips are turning
  EXPECT_NEAR(incView->Rect().anchoredPosition.y, anchor.y, 0.01);
  EXPECT_NEAR(inc->color.a, 1, 1e-3);
  EXPECT_EQ(Digits(score), "095");
  EXPECT_NE(score->ref_totalScoreHundred.Get()->GetView()->GetComponentInChildren<Prop_ScoreNumAnim>(), nullptr);

  w.h.Advance(0.1f);  // t0 + 0.35: the first flips have ended
  EXPECT_EQ(Digits(score), "102");
  w.h.Advance(0.5f);  // t0 + 0.85: still held, the fade-out begins at 0.7
  EXPECT_TRUE(incView->ActiveSelf());
  EXPECT_LT(inc->color.a, 1);
  w.h.Advance(0.45f);  // past t0 + 1.2
  EXPECT_FALSE(incView->ActiveSelf());
  EXPECT_GT(engine::Time::Now() - t0, 1.2);
  EXPECT_EQ(score->GetView()->GetComponentsInChildren<Prop_ScoreNumAnim>(true).size(), 0u);

  // A fall reads with a minus sign.
  GameMethod::AddScore(w.Status(), -12, true);  // 102 -> 90
  EXPECT_EQ(inc->Text(), "-12");
  EXPECT_NEAR(inc->color.r, Palette::Loss.r, 1e-5);  // and a loss's
  EXPECT_NEAR(inc->color.g, Palette::Loss.g, 1e-5);

  // Two flips turn on each changed digit; what the player sees on it goes
  // from the old digit to the new one once, never back.
  engine::Label* ten = score->ref_totalScoreTen.Get();
  std::string seen;
  for (int step = 0; step < 30; ++step) {
    std::string now = VisibleDigit(ten);
    if (seen.empty() || seen.back() != now[0]) seen += now;
    w.h.Advance(0.02f);
  }
  EXPECT_EQ(seen, "09");
}

TEST(GamePanelsScreen, AttachedBarAndFullMarkMarker) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Panel_Score* score = game->Con()->ref_panelScore.Get();
  EXPECT_FALSE(score->ref_attachBar.Get()->ActiveSelf());
  EXPECT_FALSE(score->ref_maxScore.Get()->ActiveSelf());

  GameMethod::AddScore(w.Status(), -20, true);
  EXPECT_EQ(w.Status().calScore, 0);
  EXPECT_TRUE(score->ref_attachBar.Get()->ActiveSelf());
  EXPECT_EQ(score->ref_attachedScore.Get()->Text(), "-20");
  GameMethod::AddScore(w.Status(), 20, true);  // back to 0: the bar stays
  EXPECT_TRUE(score->ref_attachBar.Get()->ActiveSelf());

  GameMethod::AddScore(w.Status(), 750, true);
  EXPECT_EQ(w.Status().calScore, 750);
  EXPECT_FALSE(score->ref_maxScore.Get()->ActiveSelf());  // exactly 750 is not over
  GameMethod::AddScore(w.Status(), 50, true);
  EXPECT_EQ(w.Status().calScore, 750);
  engine::View* max = score->ref_maxScore.Get();
  EXPECT_TRUE(max->ActiveSelf());
  w.h.Advance(0.5f);  // it pulses as it appears
  EXPECT_NEAR(max->Rect().localScale.x, Panel_Score::MAX_PULSE_SCALE, 0.02);
  GameMethod::AddScore(w.Status(), 10, true);  // already shown: no second pulse
  w.h.Advance(0.55f);
  EXPECT_NEAR(max->Rect().localScale.x, 1, 1e-3);
  EXPECT_EQ(Digits(score), "750");
  GameMethod::AddScore(w.Status(), -200, true);  // 810 -> 610: no longer full marks
  EXPECT_EQ(w.Status().calScore, 610);
  EXPECT_FALSE(max->ActiveSelf());
  GameMethod::AddScore(w.Status(), 200, true);  // past the cap again: shown, pulsing anew
  EXPECT_TRUE(max->ActiveSelf());
  w.h.Advance(0.5f);
  EXPECT_NEAR(max->Rect().localScale.x, Panel_Score::MAX_PULSE_SCALE, 0.02);

  score->Init(w.Status());
  EXPECT_FALSE(score->ref_attachBar.Get()->ActiveSelf());
  EXPECT_FALSE(score->ref_maxScore.Get()->ActiveSelf());
}

namespace {
// WCAG's contrast ratio of two opaque colours.
double Luminance(engine::Color c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box WorldBox(engine::View* v) {
  engine::Vec3 c[4];
  v->WorldCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const engine::Vec3& p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  return b;
}
}  // namespace

// The node's notice shrinks into its bar at the top centre just as the
// score changes: from the end of the shrink until it has slid away, the bar
// never covers the score board.
// The change reads on the header: a gain and a loss in colours of their own,
// each at least 4.5:1 against the header's cream.
TEST(GamePanelsScreen, TheNoticeBarNeverCoversTheScoreAndChangesRead) {
  GamePanelsWorld w;
  Mission_Game* game = w.StartRun();
  ASSERT_NE(game, nullptr);
  Window_Inform* inform = WindowDirector::s()->Get<Window_Inform>();
  ASSERT_NE(inform, nullptr);  // the first node's notice
  engine::View* board = game->Con()->ref_panelScore.Get()->GetView();
  engine::View* body = inform->ref_windowBody.Get();
  WindowDirector::s()->Close<Window_Inform>();
  bool sawBar = false;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    w.h.Step();
    if (!body->ActiveInHierarchy()) break;
    if (inform->is_windowFull) continue;  // still shrinking from the middle of the screen
    Box bar = WorldBox(body);
    sawBar = true;
    ASSERT_FALSE(bar.Overlaps(WorldBox(board))) << "frame " << frame << ": the bar spans y " << bar.y0 << ".." << bar.y1
                                               << ", the board from " << WorldBox(board).y1 << " down";
  }
  EXPECT_TRUE(sawBar);

  const engine::Color cream = engine::Color::FromRGB(0xFFF1D6);
  EXPECT_NE(Panel_Score::ChangeColor(true), Panel_Score::ChangeColor(false));
  EXPECT_GE(Contrast(Panel_Score::ChangeColor(true), cream), 4.5);
  EXPECT_GE(Contrast(Panel_Score::ChangeColor(false), cream), 4.5);
}

TEST(GamePanelsScreen, DigitFlipClampsItsDigitAndWantsALabel) {
  GamePanelsWorld w;
  engine::View* holder = w.h.Root()->CreateChild("Digits");
  struct Case {
    int target;
    const char* shown;
  } cases[] = {{12, "9"}, {-3, "0"}, {4, "4"}};
  for (const Case& c : cases) {
    engine::View* v = holder->CreateChild("D" + std::to_string(c.target));
    auto* label = v->AddComponent<engine::Label>();
    label->SetText("7");
    Prop_ScoreNumAnim* flip = Prop_ScoreNumAnim::Create(label);
    flip->SetData(7, c.target, label);
    EXPECT_EQ(flip->ref_oldUpperText.Get()->Text(), "7");
    EXPECT_EQ(label->Text(), "7");
    w.h.Advance(Prop_ScoreNumAnim::FLIP_TIME + 0.05f);
    EXPECT_EQ(label->Text(), c.shown) << c.target;
    EXPECT_EQ(v->ChildCount(), 0u);  // the flip removed itself
  }
  engine::View* v = holder->CreateChild("Orphan");
  auto* label = v->AddComponent<engine::Label>();
  Prop_ScoreNumAnim* flip = Prop_ScoreNumAnim::Create(label);
  flip->SetData(1, 2, nullptr);
  w.h.Advance(0.5f);
  EXPECT_EQ(v->ChildCount(), 1u);  // nothing started, nothing removed
}

TEST(GamePanelsScreen, DefaultRunStartsANamedStudentOnTheGameScreen) {
  GamePanelsWorld w;
  w.Status().time_index = 9;
  StartDefaultRun();
  w.h.Advance(0.5f);
  Mission_Game* game = nullptr;
  ASSERT_TRUE(MissionDirector::TryGetCurrent(game));
  EXPECT_FALSE(game->isReset);
  GameStatus& s = w.Status();
  EXPECT_EQ(s.time_index, 1);
  EXPECT_EQ(s.profilePath, "profile_01");
  const auto& surnames = GameData::GetData<Data_Surname>("Sur_0001").content;
  const auto& given = GameData::GetData<Data_Surname>("Sur_0003").content;
  bool composed = false;
  for (const auto& a : surnames)
    for (const auto& b : given) composed = composed || s.playerName == a + b;
  EXPECT_TRUE(composed) << s.playerName;
  EXPECT_TRUE(w.WindowShown("Window_Inform"));
}

TEST(GamePanelsScreen, DefaultRunPaysForActionsThroughTheProgramsAdNetwork) {
  // The program's network is the stand-in; the default run sets it up as
  // the start screen would, and a paid action shows its video.
  GamePanelsWorld w;
  StartDefaultRun();
  w.h.Advance(0.5f);
  WindowDirector::s()->Close<Window_Inform>();
  w.h.Advance(0.5f);
  Window_TaskPlan* plan = WindowDirector::s()->Get<Window_TaskPlan>();
  ASSERT_NE(plan, nullptr);
  engine::View* refresh = nullptr;
  for (engine::Button* b : plan->GetView()->GetComponentsInChildren<engine::Button>())
    if (b->GetView()->Name() == "ButtonAD") refresh = b->GetView();
  ASSERT_NE(refresh, nullptr);
  ASSERT_TRUE(w.h.Tap(refresh))
      << w.h.LastError();
  w.h.Advance(2.0f);
  StandInAdVideo* video = w.h.Find<StandInAdVideo>();
  ASSERT_NE(video, nullptr) << "no video was shown";
  EXPECT_FALSE(w.h.Log().Contains(engine::LogLevel::Error, "OnError"));
  EXPECT_FALSE(w.h.Log().Contains(engine::LogLevel::Warning, "before SetupAdSdk"));
  for (int i = 0; i < 400 && !video->Ended(); ++i) w.h.Advance(0.1f);
  EXPECT_TRUE(video->Ended());
  ASSERT_TRUE(w.h.Tap(video->CloseButton())) << w.h.LastError();
  w.h.Advance(0.1f);
  EXPECT_TRUE(w.WindowShown("Window_TaskPlan"));
}

// A screen move's first drawing happens behind its cover: when the game
// screen shows, its tree has been drawn ahead and the type scale's fonts
// opened, so its first frame draws and fills its panels only.
TEST(GamePanelsScreen, TheGameScreenIsDrawnAheadWhileTheCoverIsUp) {
  GamePanelsWorld w;
  StartDefaultRun();
  Mission_Game* game = nullptr;
  ASSERT_TRUE(MissionDirector::TryGetCurrent(game));
  EXPECT_TRUE(engine::DrawAhead::Pending());
  w.h.Advance(0.35f);
  EXPECT_FALSE(game->GetView()->ActiveInHierarchy()) << "the cover is still up";
  EXPECT_FALSE(engine::DrawAhead::Pending()) << "drawn ahead before the cover lifts";
  EXPECT_TRUE(game->isReset) << "the panels are filled when it opens, as before";
  w.h.Advance(0.1f);
  EXPECT_TRUE(game->GetView()->ActiveInHierarchy());
  EXPECT_FALSE(game->isReset);
}
