/*
 * Lets shell tests drive the real directors over small screens, windows and bars whose layouts are
 * made in code. The element classes count the calls they get, the builder templates make their
 * view trees, and the fixture registers each builder under a resource folder plus the class's
 * TypeName, the path by which a director finds it. SetUp must finish before a test asks for a
 * director or the project. From then on a test starts a move, lets frames pass with Wait, and
 * compares counters, registries and dimmer alphas.
 */
#pragma once
// A small world for the shell tests: the engine booted headless on the
// manual clock, a root (GameManager, start-up steps off) holding the
// project built from "Prefabs/Camera", and test elements with layouts
// registered under their resource paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Easing.h"
#include "engine/widgets/Image.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/app/Boot.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/FixedDirector.h"
#include "examyear/shell/FixedFloat.h"
#include "examyear/shell/FixedFooter.h"
#include "examyear/shell/FixedHeader.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/OverlayHeader.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/WindowNormal.h"

namespace shell_test {

// Counts what the directors call on a screen.
class CountingScreen : public MissionBase {
 public:
  // The counts belong to the instance and are never reset, so a reused screen shows inits 1 with
  // opens 2, while a freshly built one starts again from 0.
  int inits = 0, opens = 0, closes = 0, refreshes = 0, windowCloses = 0;
  std::string nameAtInit;
  void Init() override {
    ++inits;
    // Copied here rather than read later, so a test can prove that the name was already set when
    // Init ran.
    nameAtInit = Name;
  }
  void Open() override {
    MissionBase::Open();
    ++opens;
  }
  void Close() override { ++closes; }
  void Refresh() override { ++refreshes; }
  void OnWindowClose() override { ++windowCloses; }
  // Whether Esc goes back from this screen.
  bool wayBack = false;
  // Starts the return before answering, so true means the way back has already been taken. False
  // leaves the navigation untouched.
  bool TakeWayBack() override {
    if (wayBack) OperationReturn();
    return wayBack;
  }
};

// Stringising the argument keeps TypeName equal to the class name. That one string is the view's
// name, the end of the layout path and the registry key the tests look up.
#define SHELL_TEST_SCREEN(NAME)                          \
  class NAME : public CountingScreen {                   \
   public:                                               \
    static constexpr std::string_view TypeName = #NAME; \
  };
SHELL_TEST_SCREEN(Mission_TestTitle)
SHELL_TEST_SCREEN(Mission_TestStart)
SHELL_TEST_SCREEN(Mission_TestGame)
SHELL_TEST_SCREEN(Mission_TestExam)
SHELL_TEST_SCREEN(Mission_TestSchool)
#undef SHELL_TEST_SCREEN

// A screen whose layout is never registered.
class Mission_TestMissing : public CountingScreen {
 public:
  // SetUp registers nothing under this name, yet the name is needed: a refused move reports the
  // path made from it. A test may register a layout lacking the component to reach the other
  // refusal.
  static constexpr std::string_view TypeName = "Mission_TestMissing";
};

// Both overrides run the WindowNormal step first and count afterwards, so the window behaves as a
// normal one and the counters only observe it.
class CountingWindow : public WindowNormal {
 public:
  int inits = 0, opens = 0;
  void Init() override {
    WindowNormal::Init();
    ++inits;
  }
  void Open() override {
    WindowNormal::Open();
    ++opens;
  }
};

class Window_TestA : public CountingWindow {
 public:
  static constexpr std::string_view TypeName = "Window_TestA";
};
class Window_TestB : public CountingWindow {
 public:
  static constexpr std::string_view TypeName = "Window_TestB";
};
// Authored with a transparent background.
class Window_TestClear : public CountingWindow {
 public:
  static constexpr std::string_view TypeName = "Window_TestClear";
};

class Fixed_TestFloat : public FixedFloat {
 public:
  static constexpr std::string_view TypeName = "Fixed_TestFloat";
};
class Fixed_TestFooter : public FixedFooter {
 public:
  static constexpr std::string_view TypeName = "Fixed_TestFooter";
};
class Fixed_TestHeader : public FixedHeader {
 public:
  static constexpr std::string_view TypeName = "Fixed_TestHeader";
};
class Overlay_TestHeader : public OverlayHeader {
 public:
  static constexpr std::string_view TypeName = "Overlay_TestHeader";
};

// Each call returns a new tree owned by the caller, so the function can itself be registered as a
// layout factory. The component sits on the top view, not on a child.
template <class T>
std::unique_ptr<engine::View> BuildScreen() {
  auto v = std::make_unique<engine::View>(std::string(T::TypeName));
  v->Rect().Stretch();
  v->AddComponent<engine::Image>()->color = engine::Color::White();
  v->AddComponent<T>();
  return v;
}

// A window: a full-layer blank background and a 600 x 400 content body.
template <class T>
std::unique_ptr<engine::View> BuildWindow(bool transparentBg = false) {
  auto v = std::make_unique<engine::View>(std::string(T::TypeName));
  v->Rect().Stretch();
  engine::View* blank = v->CreateChild("Blank");
  blank->Rect().Stretch();
  blank->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0};
  engine::View* content = v->CreateChild("Content");
  content->Rect().Place({0.5f, 0.5f}, {600, 400});
  content->AddComponent<engine::Image>();
  T* w = v->AddComponent<T>();
  // The window's parts are wired by hand, so both children have to exist by this point.
  w->m_content = content;
  w->m_btnBlank = blank;
  w->isTranspaentBg = transparentBg;
  return v;
}

// A bar of the given height along the bottom (or top) of the layer.
template <class T>
std::unique_ptr<engine::View> BuildBar(float height, float anchorY) {
  // One anchorY serves as both vertical anchors and the pivot, so sizeDelta.y is the bar's height
  // and the bar grows inwards from its edge: 0 holds it to the bottom, 1 to the top, 0.5 to the
  // middle. Horizontally the anchors span 0 to 1 with no extra size, which gives the full width.
  auto v = std::make_unique<engine::View>(std::string(T::TypeName));
  v->Rect().anchorMin = {0, anchorY};
  v->Rect().anchorMax = {1, anchorY};
  v->Rect().pivot = {0.5f, anchorY};
  v->Rect().sizeDelta = {0, height};
  engine::View* content = v->CreateChild("Content");
  content->Rect().anchorMin = {0, 0};
  content->Rect().anchorMax = {1, 0};
  content->Rect().pivot = {0.5f, 0};
  // A strip 10 high along the bar's lower edge, whatever the bar's own anchor and height.
  content->Rect().sizeDelta = {0, 10};
  content->AddComponent<engine::Image>();
  v->AddComponent<T>()->m_content = content;
  return v;
}

// Adds no separator, so the folder has to end with its own slash.
inline std::string Path(std::string_view folder, std::string_view name) {
  return std::string(folder) + std::string(name);
}

// GoogleTest makes a new fixture for each test, so the harness, root and project are not carried
// from one test to the next.
class ShellWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp and the test body is then skipped, so no test runs with the
    // pointers below still null.
    ASSERT_TRUE(h.Boot());
    RegisterGameLayouts();
    root = CreateGameRoot(h.Root(), {.data = false, .audio = false});
    ASSERT_NE(root, nullptr);
    rootView = root->GetView();
    project = Project::s();
    ASSERT_NE(project, nullptr);

    using engine::Assets;
    // What is registered is a factory, not a view: nothing is built until a layout is asked for. A
    // new test element needs its line here, or moves to it are refused.
    Assets::RegisterLayout(Path(GamePath::MissionPath, Mission_TestTitle::TypeName), BuildScreen<Mission_TestTitle>);
    Assets::RegisterLayout(Path(GamePath::MissionPath, Mission_TestStart::TypeName), BuildScreen<Mission_TestStart>);
    Assets::RegisterLayout(Path(GamePath::MissionPath, Mission_TestGame::TypeName), BuildScreen<Mission_TestGame>);
    Assets::RegisterLayout(Path(GamePath::MissionPath, Mission_TestExam::TypeName), BuildScreen<Mission_TestExam>);
    Assets::RegisterLayout(Path(GamePath::MissionPath, Mission_TestSchool::TypeName), BuildScreen<Mission_TestSchool>);
    Assets::RegisterLayout(Path(GamePath::WindowPath, Window_TestA::TypeName), [] { return BuildWindow<Window_TestA>(); });
    Assets::RegisterLayout(Path(GamePath::WindowPath, Window_TestB::TypeName), [] { return BuildWindow<Window_TestB>(); });
    // Only the layout's flag sets this window apart; its class adds no behaviour.
    Assets::RegisterLayout(Path(GamePath::WindowPath, Window_TestClear::TypeName),
                           [] { return BuildWindow<Window_TestClear>(true); });
    Assets::RegisterLayout(Path(GamePath::FixedPath, Fixed_TestFloat::TypeName),
                           [] { return BuildBar<Fixed_TestFloat>(200, 0.5f); });
    Assets::RegisterLayout(Path(GamePath::FixedPath, Fixed_TestFooter::TypeName),
                           [] { return BuildBar<Fixed_TestFooter>(240, 0); });
    Assets::RegisterLayout(Path(GamePath::FixedPath, Fixed_TestHeader::TypeName),
                           [] { return BuildBar<Fixed_TestHeader>(180, 1); });
    Assets::RegisterLayout(Path(GamePath::OverlayPath, Overlay_TestHeader::TypeName), [] {
      auto v = std::make_unique<engine::View>(std::string(Overlay_TestHeader::TypeName));
      v->Rect().Place({0.5f, 0.5f}, {800, 120});
      // Starts fully transparent, so the header shows only once something raises the alpha.
      v->AddComponent<engine::OpacityGroup>()->alpha = 0;
      v->AddComponent<Overlay_TestHeader>();
      return v;
    });
  }

  MissionDirector* Nav() { return MissionDirector::s(); }
  // The dimmer's alpha is the measure of darkness: 0 is clear, 1 is fully dark.
  float OverlayDim() { return project->OverlayDimmer()->color.a; }
  float WindowDim() { return project->WindowDimmer()->color.a; }
  // Time from now on, in whole frames of 1/60 s.
  void Wait(float seconds) { h.Advance(seconds); }
  static float Ease(engine::Ease e, float t) { return engine::Easing::Evaluate(e, t); }
  // Takes elapsed time as a fraction of the duration: 0.2 s into a 0.4 s fade is
  // DefaultEase(0.5f).
  static float DefaultEase(float t) { return engine::Easing::Evaluate(engine::kDefaultEase, t); }

  // Declared before the pointers below, which refer to objects living in the world it boots and
  // own nothing.
  engine::testing::Harness h;
  engine::View* rootView = nullptr;
  GameManager* root = nullptr;
  Project* project = nullptr;
};

}  // namespace shell_test
