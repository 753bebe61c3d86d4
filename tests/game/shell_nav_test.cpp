// Screen navigation: the six moves, their timings, the registries and the
// no-touch cover, on the manual clock.
#include <functional>

#include "engine/input/Input.h"
#include "examyear/shell/BackKey.h"
#include "shell_nav_world.h"

namespace shell_test {
namespace {

using engine::Handle;
using engine::View;

constexpr float kFrame = 1.0f / 60;

class ShellNav : public ShellWorld {
 protected:
  // Brings the stack to [title, start, ...] through completed Calls.
  void Stack3() {
    Nav()->Goto<Mission_TestGame>();
    Wait(0.4f);
    Nav()->Call<Mission_TestExam>();
    Wait(0.4f);
    Nav()->Call<Mission_TestSchool>();
    Wait(0.4f);
  }
  std::vector<std::string> Keys() { return Nav()->m_missionKeys; }
  bool CoverCatchesTouches() {
    View* hit = engine::Input::Raycast({540, 960});
    return hit == project->m_noTouchMask.Get();
  }
};

TEST_F(ShellNav, GotoFromThreeScreensLeavesOneFreshScreenAndNoWindowsOrBars) {
  Stack3();
  ASSERT_EQ(Keys(), (std::vector<std::string>{"Mission_TestGame", "Mission_TestExam", "Mission_TestSchool"}));
  Handle<View> game = Nav()->Children["Mission_TestGame"]->GetView();
  Handle<View> exam = Nav()->Children["Mission_TestExam"]->GetView();
  Handle<View> school = Nav()->Children["Mission_TestSchool"]->GetView();
  Window_TestA* window = WindowDirector::s()->Open<Window_TestA>();
  Fixed_TestFooter* bar = FixedDirector::s()->Open<Fixed_TestFooter>();
  Handle<View> windowView = window->GetView(), barView = bar->GetView();
  Wait(0.5f);

  auto* title = Nav()->Goto<Mission_TestTitle>();
  ASSERT_NE(title, nullptr);
  // At once: the stack is replaced, the new screen is current but hidden and
  // initialised with its name; it is not yet registered.
  EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
  EXPECT_EQ(Nav()->Current.Get(), title);
  EXPECT_FALSE(title->GetView()->ActiveSelf());
  EXPECT_EQ(title->inits, 1);
  EXPECT_EQ(title->nameAtInit, "Mission_TestTitle");
  EXPECT_EQ(Nav()->Children.count("Mission_TestTitle"), 0u);
  EXPECT_FALSE(window->windowState);  // closed with its animation

  Wait(0.2f);
  EXPECT_NEAR(OverlayDim(), DefaultEase(0.5f), 0.03f);
  EXPECT_TRUE(game && exam && school);
  Wait(0.2f - kFrame);
  EXPECT_GT(OverlayDim(), 0.99f);
  EXPECT_TRUE(title->opens == 0 && game);
  Wait(kFrame);
  EXPECT_FALSE(game || exam || school);
  EXPECT_FALSE(windowView || barView);
  EXPECT_TRUE(WindowDirector::s()->Children.empty());
  EXPECT_TRUE(FixedDirector::s()->Children.empty());
  ASSERT_EQ(Nav()->Children.size(), 1u);
  EXPECT_EQ(Nav()->Children["Mission_TestTitle"].Get(), title);
  EXPECT_TRUE(title->GetView()->ActiveSelf());
  EXPECT_EQ(title->opens, 1);
  EXPECT_FALSE(project->NoTouch());
  EXPECT_EQ(project->MissionParent()->ChildCount(), 1u);
  // Darkened in full, then out over 0.4 s (the fade takes its first step in
  // the frame that starts it).
  Wait(0.2f);
  EXPECT_NEAR(OverlayDim(), 1 - DefaultEase((0.2f + kFrame) / 0.4f), 0.02f);
  Wait(0.2f);
  EXPECT_NEAR(OverlayDim(), 0.0f, 1e-4f);
}

TEST_F(ShellNav, CallPushesHidesAllButTheFirstScreenAndReturnPops) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  auto* game = Nav()->Call<Mission_TestGame>();
  Wait(0.4f);
  auto* start = Nav()->Call<Mission_TestStart>();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestGame", "Mission_TestStart"}));
  EXPECT_EQ(Nav()->Current.Get(), start);
  EXPECT_EQ(game->closes, 1);  // not the desktop: the current screen closes
  EXPECT_EQ(start->opens, 0);
  Wait(0.4f);
  // The layer's first element is never hidden; the rest but the target are.
  EXPECT_TRUE(title->GetView()->ActiveSelf());
  EXPECT_FALSE(game->GetView()->ActiveSelf());
  EXPECT_TRUE(start->GetView()->ActiveSelf());
  EXPECT_EQ(start->opens, 1);
  EXPECT_NEAR(OverlayDim(), 1 - DefaultEase(kFrame / 0.4f), 0.02f);  // now it fades out
  EXPECT_FALSE(project->NoTouch());

  Nav()->Return();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestGame"}));
  EXPECT_EQ(Nav()->Current.Get(), start);  // changes at the end of the move
  Wait(0.4f);
  EXPECT_EQ(Nav()->Current.Get(), game);
  EXPECT_FALSE(start->GetView()->ActiveSelf());
  EXPECT_EQ(Nav()->Children.count("Mission_TestStart"), 1u);
  EXPECT_EQ(game->opens, 2);

  // A second Call reuses the popped instance and pushes its name again.
  auto* again = Nav()->Call<Mission_TestStart>();
  EXPECT_EQ(again, start);
  EXPECT_EQ(start->inits, 1);
  EXPECT_EQ(Keys().back(), "Mission_TestStart");
  Wait(0.4f);
  EXPECT_EQ(start->opens, 2);
}

TEST_F(ShellNav, CallFromTheDesktopReturnsToIt) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  auto* start = Nav()->Call<Mission_TestStart>();
  EXPECT_EQ(title->closes, 0);  // the desktop screen is not closed
  Wait(0.4f);
  EXPECT_TRUE(start->GetView()->ActiveSelf());
  EXPECT_EQ(start->opens, 1);
  Nav()->Return();
  Wait(0.4f);
  EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
  EXPECT_EQ(title->opens, 2);  // the title opens (re-initialises) again
  EXPECT_TRUE(Nav()->IsDesktop());
}

TEST_F(ShellNav, CallOfAScreenOnTheStackDoesNotPushItTwice) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  auto* start = Nav()->Call<Mission_TestStart>();
  Wait(0.4f);
  EXPECT_EQ(Nav()->Call<Mission_TestStart>(), start);
  Wait(0.4f);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestStart"}));
  // Lower down on the stack: it becomes current, the stack stays.
  EXPECT_EQ(Nav()->Call<Mission_TestTitle>(), title);
  Wait(0.4f);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestStart"}));
  EXPECT_EQ(Nav()->Current.Get(), title);
  EXPECT_EQ(Nav()->Children.size(), 2u);
}

TEST_F(ShellNav, PopOnASingleScreenStackChangesNothing) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  for (bool coverUp : {false, true}) {
    project->SetNoTouch(coverUp);
    Nav()->Return();
    Nav()->JumpBack();
    Wait(0.5f);
    EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
    EXPECT_EQ(Nav()->Current.Get(), title);
    EXPECT_EQ(title->opens, 1);
    EXPECT_EQ(title->closes, 0);
    EXPECT_EQ(project->NoTouch(), coverUp);
    EXPECT_NEAR(OverlayDim(), 0.0f, 1e-4f);
  }
}

TEST_F(ShellNav, RefreshOnlyReachesTheCurrentScreen) {
  auto* game = Nav()->Goto<Mission_TestGame>();
  Wait(0.4f);
  auto* exam = Nav()->Call<Mission_TestExam>();
  Wait(0.4f);
  MissionDirector::Refresh<Mission_TestGame>();
  EXPECT_EQ(game->refreshes, 0);
  EXPECT_EQ(exam->refreshes, 0);
  MissionDirector::Refresh<Mission_TestExam>();
  EXPECT_EQ(exam->refreshes, 1);
  MissionDirector::RefreshCurrent();
  EXPECT_EQ(exam->refreshes, 2);
  // The run-state code refreshes through the navigation interface.
  Navigation::RefreshCurrent();
  EXPECT_EQ(exam->refreshes, 3);
  EXPECT_EQ(game->refreshes, 0);
}

TEST_F(ShellNav, LookUpsByType) {
  EXPECT_EQ(MissionDirector::GetCurrent<Mission_TestGame>(), nullptr);
  auto* game = Nav()->Goto<Mission_TestGame>();
  Wait(0.4f);
  Nav()->Call<Mission_TestExam>();
  Wait(0.4f);
  Nav()->Return();
  Wait(0.4f);
  EXPECT_EQ(MissionDirector::GetCurrent<Mission_TestGame>(), game);
  Mission_TestGame* g = nullptr;
  Mission_TestExam* e = nullptr;
  EXPECT_TRUE(MissionDirector::TryGetCurrent(g));
  EXPECT_EQ(g, game);
  EXPECT_FALSE(MissionDirector::TryGetCurrent(e));
  EXPECT_EQ(e, nullptr);
  // The popped exam screen is still registered.
  EXPECT_TRUE(MissionDirector::TryGetMission("Mission_TestExam", e));
  EXPECT_NE(e, nullptr);
  EXPECT_FALSE(MissionDirector::TryGetMission("Mission_TestSchool", e));
  EXPECT_FALSE(MissionDirector::TryGetMission("Mission_TestGame", e));  // wrong type
  // Another type than the current one is the caller's error.
  EXPECT_EQ(MissionDirector::GetCurrent<Mission_TestExam>(), nullptr);
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[MissionDirector.GetCurrent]"));
}

// Every move holds the cover up from its first step to its last, and the
// cover catches the touches.
TEST_F(ShellNav, TheCoverIsUpForTheWholeMove) {
  struct Move {
    const char* name;
    std::function<void(MissionDirector*)> run;
  };
  const Move moves[] = {
      {"Goto", [](MissionDirector* d) { d->Goto<Mission_TestSchool>(); }},
      {"Jumpto", [](MissionDirector* d) { d->Jumpto<Mission_TestSchool>(); }},
      {"Call", [](MissionDirector* d) { d->Call<Mission_TestSchool>(); }},
      {"Jump", [](MissionDirector* d) { d->Jump<Mission_TestSchool>(); }},
      {"Return", [](MissionDirector* d) { d->Return(); }},
      {"JumpBack", [](MissionDirector* d) { d->JumpBack(); }},
  };
  Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  Nav()->Call<Mission_TestStart>();
  Wait(0.4f);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    ASSERT_FALSE(project->NoTouch());
    m.run(Nav());
    EXPECT_TRUE(project->NoTouch());
    Wait(0.38f);
    EXPECT_TRUE(project->NoTouch());
    EXPECT_TRUE(CoverCatchesTouches());
    Wait(0.03f);
    EXPECT_FALSE(project->NoTouch());
    EXPECT_FALSE(CoverCatchesTouches());
    // Back to [title, start] for the next move.
    if (Nav()->m_missionKeys.size() < 2) {
      Nav()->Goto<Mission_TestTitle>();
      Wait(0.4f);
      Nav()->Call<Mission_TestStart>();
      Wait(0.4f);
    }
  }
}

TEST_F(ShellNav, JumpShowsTheTargetAtOnceWithoutDarkening) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.8f);
  auto* start = Nav()->Jump<Mission_TestStart>();
  // From the desktop: the desktop screen is not closed; once pushed, the
  // target opens at once.
  EXPECT_EQ(title->closes, 0);
  EXPECT_EQ(start->opens, 1);
  Wait(0.4f);
  auto* game = Nav()->Jump<Mission_TestGame>();
  EXPECT_EQ(start->closes, 1);
  EXPECT_EQ(game->opens, 1);
  EXPECT_TRUE(game->GetView()->ActiveSelf());
  EXPECT_TRUE(title->GetView()->ActiveSelf());
  Wait(0.2f);
  EXPECT_EQ(OverlayDim(), 0.0f);

  // A condition wait keeps the cover up until it holds.
  Wait(0.3f);
  bool ready = false;
  Nav()->Jump<Mission_TestExam>(WaitObject(std::function<bool()>([&ready] { return ready; })));
  Wait(1.0f);
  EXPECT_TRUE(project->NoTouch());
  ready = true;
  Wait(1.0f / 60);
  EXPECT_FALSE(project->NoTouch());
}

TEST_F(ShellNav, CallWaitsForTheGivenWait) {
  Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  Nav()->Call<Mission_TestGame>();
  Wait(0.4f);
  auto* start = Nav()->Call<Mission_TestStart>(WaitObject(1.0f));
  Wait(0.9f);
  EXPECT_EQ(start->opens, 0);
  EXPECT_TRUE(project->NoTouch());
  Wait(0.11f);
  EXPECT_EQ(start->opens, 1);
  EXPECT_FALSE(project->NoTouch());
}

TEST_F(ShellNav, JumptoKeepsTheWindowRegistryAndDestroysOldScreens) {
  Nav()->Goto<Mission_TestGame>();
  Wait(0.4f);
  Handle<View> old = Nav()->Current->GetView();
  auto* window = WindowDirector::s()->Open<Window_TestA>();
  Wait(0.5f);
  auto* exam = Nav()->Jumpto<Mission_TestExam>();
  Wait(0.2f);
  EXPECT_EQ(OverlayDim(), 0.0f);
  Wait(0.2f);
  EXPECT_FALSE(old);
  EXPECT_EQ(Nav()->Children.size(), 1u);
  EXPECT_EQ(exam->opens, 1);
  // Closed by the move, still registered and hidden.
  EXPECT_EQ(WindowDirector::s()->Get<Window_TestA>(), window);
  EXPECT_FALSE(window->GetView()->ActiveSelf());
}

TEST_F(ShellNav, AMissingScreenRefusesTheMoveAndChangesNothing) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  size_t layerSize = project->MissionParent()->ChildCount();
  EXPECT_EQ(Nav()->Goto<Mission_TestMissing>(), nullptr);
  EXPECT_EQ(Nav()->Call<Mission_TestMissing>(), nullptr);
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Prefabs/Missions/Mission_TestMissing"));
  EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
  EXPECT_EQ(Nav()->Current.Get(), title);
  EXPECT_FALSE(project->NoTouch());
  EXPECT_EQ(title->closes, 0);
  Wait(0.5f);
  EXPECT_EQ(project->MissionParent()->ChildCount(), layerSize);
  EXPECT_EQ(title->opens, 1);

  // A layout without the screen component is refused the same way.
  engine::Assets::RegisterLayout(Path(GamePath::MissionPath, Mission_TestMissing::TypeName),
                                 [] { return std::make_unique<View>("Empty"); });
  EXPECT_EQ(Nav()->Jumpto<Mission_TestMissing>(), nullptr);
  Wait(0.1f);
  EXPECT_EQ(project->MissionParent()->ChildCount(), layerSize);
  EXPECT_FALSE(project->NoTouch());
}

// By registry name, the way a folder below a screen's own reaches it: the
// same moves and registry as by type; an unknown name is refused like a
// missing type, whatever the move.
TEST_F(ShellNav, MovesTakeTheTargetByRegistryName) {
  MissionBase* title = Nav()->Goto("Mission_TestTitle");
  ASSERT_NE(dynamic_cast<Mission_TestTitle*>(title), nullptr);
  Wait(0.4f);
  EXPECT_EQ(Nav()->Current.Get(), title);
  EXPECT_EQ(title->Name, "Mission_TestTitle");
  EXPECT_TRUE(title->GetView()->ActiveSelf());
  MissionBase* start = Nav()->Call("Mission_TestStart");
  ASSERT_NE(dynamic_cast<Mission_TestStart*>(start), nullptr);
  Wait(0.4f);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestStart"}));
  Nav()->Return();
  Wait(0.4f);
  // The popped screen is found again by type.
  EXPECT_EQ(Nav()->Jump<Mission_TestStart>(), start);
  Wait(0.4f);

  const std::function<MissionBase*()> moves[] = {
      [this] { return Nav()->Goto("Mission_NoSuch"); }, [this] { return Nav()->Jumpto("Mission_NoSuch"); },
      [this] { return Nav()->Call("Mission_NoSuch"); }, [this] { return Nav()->Jump("Mission_NoSuch"); }};
  size_t layerSize = project->MissionParent()->ChildCount();
  for (const auto& move : moves) EXPECT_EQ(move(), nullptr);
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "no layout Prefabs/Missions/Mission_NoSuch"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestStart"}));
  EXPECT_EQ(Nav()->Current.Get(), start);
  EXPECT_FALSE(project->NoTouch());
  EXPECT_EQ(project->MissionParent()->ChildCount(), layerSize);
}

// A move started by code while another waits: each completes, the last one
// wins, no screen is left behind and the cover stays up until both are done.
TEST_F(ShellNav, OverlappingGotosLeaveOneScreen) {
  Nav()->Goto<Mission_TestTitle>();
  Wait(0.2f);
  auto* game = Nav()->Goto<Mission_TestGame>();
  Wait(0.2f);
  EXPECT_TRUE(project->NoTouch());  // the first has completed, the second not
  Wait(0.2f);
  EXPECT_FALSE(project->NoTouch());
  EXPECT_EQ(project->MissionParent()->ChildCount(), 1u);
  EXPECT_EQ(Nav()->Current.Get(), game);
  EXPECT_TRUE(game->GetView()->ActiveSelf());
  EXPECT_EQ(Nav()->Children.size(), 1u);
}

TEST_F(ShellNav, ACallDuringAGotoKeepsBothScreens) {
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.2f);
  auto* start = Nav()->Call<Mission_TestStart>();
  Wait(0.6f);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Mission_TestTitle", "Mission_TestStart"}));
  EXPECT_EQ(Nav()->Children["Mission_TestTitle"].Get(), title);
  EXPECT_EQ(Nav()->Children["Mission_TestStart"].Get(), start);
  EXPECT_EQ(Nav()->Current.Get(), start);
  EXPECT_FALSE(project->NoTouch());
  Nav()->Return();
  Wait(0.4f);
  EXPECT_EQ(Nav()->Current.Get(), title);
  EXPECT_TRUE(title->GetView()->ActiveSelf());
}

// Esc: one step per press. The top window closes first, then the next; then
// the screen's way back; a press during the move, or where there is nothing
// to go back to, changes nothing.
TEST_F(ShellNav, EscClosesTheTopWindowElseTakesTheScreensWayBack) {
  BackKey::Install();
  auto* title = Nav()->Goto<Mission_TestTitle>();
  Wait(0.4f);
  auto* game = Nav()->Call<Mission_TestGame>();
  game->wayBack = true;
  Wait(0.4f);
  Window_TestA* a = WindowDirector::s()->Open<Window_TestA>();
  Window_TestB* b = WindowDirector::s()->Open<Window_TestB>();
  Wait(0.5f);
  const auto esc = [] { engine::Input::InjectKeyDown(SDLK_ESCAPE); };

  esc();
  EXPECT_FALSE(b->windowState);
  EXPECT_TRUE(a->windowState);
  EXPECT_EQ(Keys().size(), 2u);
  esc();
  EXPECT_FALSE(a->windowState);
  EXPECT_EQ(Keys().size(), 2u);
  esc();  // no window: the screen's way back
  EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
  esc();  // during the move: nothing more
  EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
  Wait(0.4f);
  EXPECT_EQ(Nav()->Current.Get(), title);
  esc();  // the title has no way back
  Wait(0.4f);
  EXPECT_EQ(Nav()->Current.Get(), title);
  EXPECT_EQ(Keys(), std::vector<std::string>{"Mission_TestTitle"});
  EXPECT_EQ(title->opens, 2);
}

}  // namespace
}  // namespace shell_test
