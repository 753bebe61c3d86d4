// Windows, overlays and fixed bars: registries, dimmers and the open and
// close animations of the element kinds, on the manual clock; and the
// project's layers.
#include <SDL.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/time/Deferred.h"
#include "examyear/shell/Overlay_Log.h"
#include "shell_nav_world.h"

namespace shell_test {
namespace {

using engine::Ease;
using engine::Handle;
using engine::Vec3;
using engine::View;

// One frame of the 60 per second clock, added to a wait when the effect checked lands on the frame
// after the nominal time, such as the hiding of a view once its fade is over.
constexpr float kFrame = 1.0f / 60;

// Fixture that starts each test on a shown Mission_TestGame, so the directors have a current
// screen to report window closes to.
class ShellLayers : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    screen = Nav()->Goto<Mission_TestGame>();
    // Lets the Goto play out before the test begins, so that later waits time only the animations
    // the test itself starts.
    Wait(0.8f);
  }
  WindowDirector* Windows() { return WindowDirector::s(); }
  // Alpha and ScaleX read the element's content, not its own view; the sliding overlay header
  // fades through OwnGroup() instead and is checked there.
  static float Alpha(GameBase* e) { return e->ContentGroup()->alpha; }
  static float ScaleX(GameBase* e) { return e->Content()->Rect().localScale.x; }
  // The screen that hears of window closes: windowCloses counts the reports and
  // IsWindowCloseCallback can silence the next one.
  Mission_TestGame* screen = nullptr;
};

TEST_F(ShellLayers, TheProjectStacksItsLayersInDrawingOrder) {
  View* p = project->GetView();
  ASSERT_EQ(p->ChildCount(), 6u);
  // Later children draw over earlier ones, so windows cover the bars, overlays cover windows, and
  // the touch mask and the transition cover lie above all four parents.
  const char* order[] = {"MissionParent", "FixedParent", "WindowParent", "OverlayParent", "NoTouchMask", "Transition"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p->Child(i)->Name(), order[i]);
  EXPECT_EQ(p->Parent()->Name(), "Camera");
  EXPECT_EQ(root->Canvas.Get(), p);
  // A second load builds nothing.
  size_t before = rootView->ChildCount();
  Project::LoadProject(*root);
  EXPECT_EQ(rootView->ChildCount(), before);
  EXPECT_EQ(Project::s(), project);
  // The dimmers never catch touches; the cover is a transparent touch target.
  EXPECT_FALSE(project->WindowDimmer()->raycastTarget);
  EXPECT_FALSE(project->OverlayDimmer()->raycastTarget);
  project->SetNoTouch(true);
  EXPECT_EQ(engine::Input::Raycast({100, 100}), project->m_noTouchMask.Get());
  EXPECT_EQ(project->m_noTouchMask->GetComponent<engine::Image>()->color.a, 0.0f);
}

// What a player sees: the window dimmer darkens the screen but not the
// window above it; the navigation dimmer darkens windows too.
TEST_F(ShellLayers, DimmersDrawBetweenTheirLayers) {
  // Draws a frame and returns the red byte of one pixel. Rows are stepped by pitch, which is in
  // bytes and may exceed the width times 4; red is taken as the first of the four bytes. The
  // surface belongs to the caller and is freed here. A failed capture gives -1, which matches no
  // expected colour.
  auto redAt = [this](int x, int y) {
    SDL_Surface* s = h.GetApp().Capture();
    EXPECT_NE(s, nullptr);
    if (!s) return -1;
    int r = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4];
    SDL_FreeSurface(s);
    return r;
  };
  Windows()->Open<Window_TestA>();
  Wait(0.5f);
  // The dimmer ends at alpha 0.8, so a full red of 255 keeps 0.2 of its value: about 51.
  EXPECT_NEAR(redAt(50, 50), 255 * 0.2, 3);  // the screen under the dimmer
  EXPECT_EQ(redAt(540, 960), 255);          // the window's body
  // The overlay dimmer lies above the window layer and goes fully black here, so the same window
  // pixel drops from 255 to 0.
  OverlayDirector::s()->DarkenIn(0.1f, true);
  Wait(0.1f);
  EXPECT_EQ(redAt(540, 960), 0);
}

TEST_F(ShellLayers, TheTransitionCoverPlaysAndReportsItsEnd) {
  bool done = false;
  // Waiting on the project is what plays the cover: nothing else starts it, and it is active as
  // soon as the wait has been started.
  WaitObject::For(WaitObject(project), [&done] { done = true; }).StartOn(Nav());
  EXPECT_TRUE(project->m_transition->ActiveSelf());
  EXPECT_FALSE(project->GetTransitionOver());
  Wait(0.4f);
  // The cover is opaque at 0.4 s, the midpoint, and needs another 0.4 s to clear; the callback
  // must not run at the midpoint.
  EXPECT_NEAR(project->m_transition->GetComponent<engine::Image>()->color.a, 1.0f, 1e-3f);
  EXPECT_FALSE(done);
  // The two spare frames leave room for the wait to see the end of the cover and run its callback.
  Wait(0.4f + 2 * kFrame);
  EXPECT_TRUE(done);
  EXPECT_TRUE(project->GetTransitionOver());
  EXPECT_FALSE(project->m_transition->ActiveSelf());
}

TEST_F(ShellLayers, TwoWindowsShareTheDimmer) {
  auto* a = Windows()->Open<Window_TestA>();
  auto* b = Windows()->Open<Window_TestB>();
  EXPECT_TRUE(a->windowState && b->windowState);
  EXPECT_EQ(Windows()->ActiveWindowCount(), 2);
  EXPECT_EQ(Windows()->Current.Get(), b);
  Wait(0.25f);
  // Dimming takes 0.5 s, so 0.25 s is the halfway point. Two opens in the same frame still aim at
  // 0.8; the second neither adds to it nor restarts from a darker value.
  EXPECT_NEAR(WindowDim(), 0.8f * DefaultEase(0.5f), 0.02f);
  Wait(0.25f);
  EXPECT_NEAR(WindowDim(), 0.8f, 1e-4f);

  // B closes while two count as open: the dimmer stays; the screen hears of
  // the close; Current is none although A is open.
  Windows()->Close<Window_TestB>();
  // The report arrives inside the Close call, before any frame has run, so no wait is needed ahead
  // of this check.
  EXPECT_EQ(screen->windowCloses, 1);
  EXPECT_EQ(Windows()->Current.Get(), nullptr);
  EXPECT_TRUE(a->windowState);
  Wait(0.3f);
  EXPECT_NEAR(WindowDim(), 0.8f, 1e-4f);
  EXPECT_FALSE(b->GetView()->ActiveSelf());

  // This is the last open window, so now the dimmer lifts. It takes 0.15 s, shorter than the 0.5 s
  // of dimming, hence the two waits of 0.075 s.
  Windows()->Close<Window_TestA>();
  Wait(0.075f);
  EXPECT_NEAR(WindowDim(), 0.8f * (1 - DefaultEase(0.5f)), 0.02f);
  Wait(0.075f);
  EXPECT_NEAR(WindowDim(), 0.0f, 1e-4f);
  EXPECT_EQ(screen->windowCloses, 2);

  // Clearing the screen's flag suppresses exactly one report.
  screen->IsWindowCloseCallback = false;
  // The flag works once: the silenced close sets it back to true and leaves the count at 2, and
  // the following close raises it to 3.
  Windows()->Open<Window_TestA>();
  Windows()->Close<Window_TestA>();
  EXPECT_EQ(screen->windowCloses, 2);
  EXPECT_TRUE(screen->IsWindowCloseCallback);
  Windows()->Open<Window_TestA>();
  Windows()->Close<Window_TestA>();
  EXPECT_EQ(screen->windowCloses, 3);
}

TEST_F(ShellLayers, ATransparentWindowLeavesTheDimmerAsItWas) {
  auto* w = Windows()->Open<Window_TestClear>();
  Wait(0.5f);
  EXPECT_EQ(WindowDim(), 0.0f);
  EXPECT_NEAR(Alpha(w), 1.0f, 1e-4f);
  Windows()->Open<Window_TestA>();
  Wait(0.5f);
  // The first half showed that a transparent window does not darken a clear screen; this one shows
  // that it does not lighten a dimmer already at 0.8 either.
  Windows()->Open<Window_TestClear>();
  Wait(0.2f);
  EXPECT_NEAR(WindowDim(), 0.8f, 1e-4f);
}

TEST_F(ShellLayers, WindowNormalOpensAndClosesOnTime) {
  auto* w = Windows()->Open<Window_TestA>();
  EXPECT_EQ(w->inits, 1);
  EXPECT_EQ(w->Name, "Window_TestA");
  EXPECT_EQ(Alpha(w), 0.0f);
  EXPECT_EQ(ScaleX(w), 1.5f);
  Wait(0.25f);
  EXPECT_NEAR(Alpha(w), DefaultEase(0.5f), 0.02f);
  // Halfway, OutCubic gives 1 - 0.5^3 = 0.875, so the scale has gone from 1.5 to 1.5 - 0.4375 =
  // 1.0625, while alpha follows the default ease over the same 0.5 s.
  EXPECT_NEAR(ScaleX(w), 1.5f - 0.5f * Ease(Ease::OutCubic, 0.5f), 0.02f);
  Wait(0.25f);
  EXPECT_EQ(Alpha(w), 1.0f);
  EXPECT_EQ(ScaleX(w), 1.0f);

  Windows()->Close<Window_TestA>();
  // The state drops at once, but the view stays active until the fade of 1/6 s is over. Code that
  // needs to know whether a window is still visible must look at the view.
  EXPECT_FALSE(w->windowState);
  Wait(1.0f / 12);
  EXPECT_NEAR(Alpha(w), 1 - DefaultEase(0.5f), 0.03f);
  EXPECT_TRUE(w->GetView()->ActiveSelf());
  Wait(1.0f / 12 + kFrame);
  // Hidden when the fade ends; the scale tween stopped with the sequence.
  EXPECT_FALSE(w->GetView()->ActiveSelf());
  EXPECT_EQ(Alpha(w), 0.0f);
  // The scale was still on its way when the fade ended, so it rests somewhere between 1 and 1.5.
  // The value is kept to show that no tween goes on changing the hidden window.
  float stoppedAt = ScaleX(w);
  EXPECT_GT(stoppedAt, 1.0f);
  EXPECT_LT(stoppedAt, 1.5f);
  Wait(0.5f);
  EXPECT_EQ(ScaleX(w), stoppedAt);
}

TEST_F(ShellLayers, ReopeningAnOpenWindowRestartsItsAnimation) {
  auto* w = Windows()->Open<Window_TestA>();
  Wait(0.6f);
  ASSERT_EQ(Alpha(w), 1.0f);
  // Lower the dimmer by hand to see it dim again.
  project->WindowDimmer()->color.a = 0;
  // The registered window is reused: same pointer and no second init, but the open hook runs again
  // and alpha and scale jump back to their starting values.
  EXPECT_EQ(Windows()->Open<Window_TestA>(), w);
  EXPECT_EQ(w->inits, 1);
  EXPECT_EQ(w->opens, 2);
  EXPECT_EQ(Alpha(w), 0.0f);
  EXPECT_EQ(ScaleX(w), 1.5f);
  Wait(0.25f);
  EXPECT_NEAR(Alpha(w), DefaultEase(0.5f), 0.02f);
  EXPECT_NEAR(WindowDim(), 0.8f * DefaultEase(0.5f), 0.02f);
}

TEST_F(ShellLayers, OpenWithAWaitShowsAtOnceAndAnimatesLater) {
  // With a wait, only the view and the dimmer react now; windowState, the open hook and the
  // fade-in are held back until the second has passed.
  auto* w = Windows()->Open<Window_TestA>(WaitObject(1.0f));
  EXPECT_TRUE(w->GetView()->ActiveSelf());
  EXPECT_FALSE(w->windowState);
  Wait(0.5f);
  EXPECT_NEAR(WindowDim(), 0.8f, 1e-4f);
  EXPECT_EQ(Alpha(w), 0.0f);
  EXPECT_EQ(w->opens, 0);
  Wait(0.5f + kFrame);
  EXPECT_EQ(w->opens, 1);
  EXPECT_TRUE(w->windowState);
  // The opening started (and took its first step) in the frame at 1 s.
  Wait(0.25f);
  // The 0.25 s wait comes on top of up to two frames already played, so the expected progress is
  // (0.25 + 0.033) / 0.5, about 0.57 rather than 0.5.
  EXPECT_NEAR(Alpha(w), DefaultEase((0.25f + 2 * kFrame) / 0.5f), 0.02f);

  // A condition wait has 0 s: the opening starts on the next frame.
  auto* b = Windows()->Open<Window_TestB>(WaitObject(std::function<bool()>([] { return false; })));
  // The condition returns false for good, yet the window opens a frame later: a delayed open uses
  // the seconds of its wait and ignores the condition.
  EXPECT_EQ(b->opens, 0);
  Wait(kFrame);
  EXPECT_EQ(b->opens, 1);

  // Closed before its delayed open runs, a window stays closed.
  Windows()->Close<Window_TestB>();
  // Lets the close fade finish, so the delayed open below starts from a hidden window; the test
  // that follows covers a fade still running.
  Wait(0.5f);
  Windows()->Open<Window_TestB>(WaitObject(0.5f));
  Windows()->Close<Window_TestB>();
  Wait(1.0f);
  EXPECT_EQ(b->opens, 1);
  EXPECT_FALSE(b->windowState);
  EXPECT_FALSE(b->GetView()->ActiveSelf());
}

TEST_F(ShellLayers, ACloseDropsADelayedOpenThatWouldRunDuringItsFade) {
  // The wait ends while the closing window is still fading out (its view
  // active): the dropped open must not run then and bring the window back.
  auto* w = Windows()->Open<Window_TestA>();
  Wait(0.5f);
  ASSERT_EQ(w->opens, 1);
  // The order matters: the delayed open is queued first, then the close has to cancel it. A third
  // of the fade time puts its due moment well inside the fade.
  Windows()->Open<Window_TestA>(WaitObject(WindowNormal::CLOSE_FADE_TIME / 3));
  Windows()->Close<Window_TestA>();
  Wait(1.0f);
  EXPECT_EQ(w->opens, 1);
  EXPECT_FALSE(w->windowState);
  EXPECT_FALSE(w->GetView()->ActiveSelf());
}

TEST_F(ShellLayers, CloseWithDestroyMakesTheNextOpenAFreshWindow) {
  auto* first = Windows()->Open<Window_TestA>();
  // The handle turns empty when the view is destroyed, which makes the destruction visible to the
  // test. The raw pointer in first must not be used after the destroying close.
  Handle<View> firstView = first->GetView();
  Wait(0.5f);
  Windows()->Close<Window_TestA>(true);
  // The registry forgets the window within the call, while the view itself goes by the next frame.
  // An open in between therefore cannot get the dying window back.
  EXPECT_EQ(Windows()->Get<Window_TestA>(), nullptr);
  Wait(kFrame);
  EXPECT_FALSE(firstView);
  auto* second = Windows()->Open<Window_TestA>();
  EXPECT_EQ(second->inits, 1);
  EXPECT_EQ(Windows()->Children.size(), 1u);
  // Closing a type that is not registered does nothing.
  Windows()->Close<Window_TestB>();
  // Only the destroying close was reported; closing the unregistered type added nothing to the
  // count.
  EXPECT_EQ(screen->windowCloses, 1);
}

// A window without a layout: logged, null, the dimmer and Current untouched.
class Window_TestMissing : public WindowNormal {
 public:
  // Registry key and last part of the layout path at once. No layout is registered under it, which
  // is what makes the open fail.
  static constexpr std::string_view TypeName = "Window_TestMissing";
};

TEST_F(ShellLayers, AWindowWithoutALayoutIsRefused) {
  auto* a = Windows()->Open<Window_TestA>();
  EXPECT_EQ(Windows()->Open<Window_TestMissing>(), nullptr);
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Prefabs/Windows/Window_TestMissing"));
  EXPECT_EQ(Windows()->Current.Get(), a);
  EXPECT_EQ(Windows()->Children.size(), 1u);
}

// By registry name, the way a folder below an element's own opens it: the
// same registry as by type, for windows, overlays and bars.
TEST_F(ShellLayers, ElementsOpenByTheirRegistryName) {
  WindowBase* a = Windows()->Open("Window_TestA");
  ASSERT_NE(dynamic_cast<Window_TestA*>(a), nullptr);
  // The open by type finds the window made by name, so it counts as a reopening and init has still
  // run only once.
  EXPECT_EQ(Windows()->Open<Window_TestA>(), a);
  EXPECT_EQ(static_cast<Window_TestA*>(a)->inits, 1);
  EXPECT_EQ(a->Name, "Window_TestA");
  EXPECT_EQ(Windows()->Get("Window_TestA"), a);
  EXPECT_EQ(Windows()->Current.Get(), a);
  Wait(0.5f);
  EXPECT_NEAR(WindowDim(), 0.8f, 1e-4f);
  Windows()->Close("Window_TestA", true);
  EXPECT_EQ(Windows()->Get<Window_TestA>(), nullptr);
  EXPECT_EQ(Windows()->Current.Get(), nullptr);
  EXPECT_EQ(screen->windowCloses, 1);

  OverlayBase* header = OverlayDirector::s()->Open("Overlay_TestHeader");
  ASSERT_NE(dynamic_cast<Overlay_TestHeader*>(header), nullptr);
  EXPECT_EQ(OverlayDirector::GetOverlay<Overlay_TestHeader>(), header);
  FixedBase* bar = FixedDirector::s()->Open("Fixed_TestFloat");
  ASSERT_NE(dynamic_cast<Fixed_TestFloat*>(bar), nullptr);
  EXPECT_EQ(FixedDirector::s()->Open<Fixed_TestFloat>(), bar);
  // Unlike the window calls here, closing a bar hands back the bar, which is then followed until
  // its view is hidden.
  EXPECT_EQ(FixedDirector::s()->Close("Fixed_TestFloat"), bar);
  Wait(0.2f);
  EXPECT_FALSE(bar->GetView()->ActiveSelf());
}

// A layout registered as a window whose top view holds a bar, not a window.
class Fixed_TestInWindows : public FixedFloat {
 public:
  // Named like a window so that it matches the layout registered in the next test; the component
  // on the view is still a bar.
  static constexpr std::string_view TypeName = "Window_TestWrongKind";
};

// An unknown name, or a layout without the layer's kind on its top view:
// logged, null, and nothing left in the layer or the registry.
TEST_F(ShellLayers, AnUnknownNameOrAWrongKindIsRefused) {
  engine::Assets::RegisterLayout(Path(GamePath::WindowPath, "Window_TestWrongKind"),
                                 [] { return BuildBar<Fixed_TestInWindows>(200, 0.5f); });
  auto* a = Windows()->Open<Window_TestA>();
  struct Case {
    std::function<GameBase*()> open;
    View* layer;
    const char* error;
  };
  const Case cases[] = {
      {[this] { return Windows()->Open("Window_NoSuch"); }, project->WindowParent(),
       "no layout Prefabs/Windows/Window_NoSuch"},
      {[this] { return Windows()->Open("Window_TestWrongKind"); }, project->WindowParent(),
       "Prefabs/Windows/Window_TestWrongKind has no Window_TestWrongKind component"},
      {[] { return OverlayDirector::s()->Open("Overlay_NoSuch"); }, project->OverlayParent(),
       "no layout Prefabs/Overlays/Overlay_NoSuch"},
      {[] { return FixedDirector::s()->Open("Fixed_NoSuch"); }, project->FixedParent(),
       "no layout Prefabs/Fixeds/Fixed_NoSuch"},
  };
  for (const Case& c : cases) {
    // The count is compared again after one frame, since a view that was built and then rejected
    // may need that long to leave the layer.
    size_t before = c.layer->ChildCount();
    EXPECT_EQ(c.open(), nullptr) << c.error;
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, c.error)) << c.error;
    Wait(kFrame);
    EXPECT_EQ(c.layer->ChildCount(), before) << c.error;
  }
  // Window_TestA alone remains: a refused name must not leave an empty entry behind, nor change
  // Current.
  EXPECT_EQ(Windows()->Children.size(), 1u);
  EXPECT_EQ(Windows()->Current.Get(), a);
  EXPECT_TRUE(OverlayDirector::s()->Children.empty());
  EXPECT_TRUE(FixedDirector::s()->Children.empty());
}

TEST_F(ShellLayers, CloseAllAnimatesAndCloseAllActiveHidesAtOnce) {
  auto* a = Windows()->Open<Window_TestA>();
  auto* b = Windows()->Open<Window_TestB>();
  Wait(0.5f);
  Windows()->CloseAll();
  EXPECT_FALSE(a->windowState || b->windowState);
  EXPECT_TRUE(a->GetView()->ActiveSelf());
  EXPECT_EQ(Windows()->Current.Get(), b);  // CloseAll keeps Current and reports nothing
  EXPECT_EQ(screen->windowCloses, 0);
  Wait(0.2f);
  EXPECT_FALSE(a->GetView()->ActiveSelf() || b->GetView()->ActiveSelf());
  EXPECT_NEAR(WindowDim(), 0.0f, 1e-4f);

  Windows()->Open<Window_TestA>();
  // Hides the views without a fade and without touching windowState, so afterwards a window can
  // count as open while it is not visible.
  Windows()->CloseAllActive();
  EXPECT_FALSE(a->GetView()->ActiveSelf());
  EXPECT_TRUE(a->windowState);  // left as it was
}

TEST_F(ShellLayers, ThreeLogsMakeThreeMessages) {
  Overlay_Log::RegisterLayout();
  auto* overlays = OverlayDirector::s();
  overlays->Log("请填写姓名");
  overlays->Log("第二条");
  overlays->Log("第三条");
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Info, "请填写姓名"));
  // Each Log call builds its own message view instead of reusing one. Passing true also finds
  // inactive views, so a message that was merely hidden would still be counted at the end.
  auto logs = project->OverlayParent()->GetComponentsInChildren<Overlay_Log>(true);
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_TRUE(overlays->Children.empty());  // never registered
  Wait(1.0f);
  EXPECT_EQ(project->OverlayParent()->GetComponentsInChildren<Overlay_Log>(true).size(), 3u);
  // The messages remove themselves: all three are there after 1 s and gone by 2.1 s, with no close
  // call.
  Wait(1.1f);
  EXPECT_TRUE(project->OverlayParent()->GetComponentsInChildren<Overlay_Log>(true).empty());
}

TEST_F(ShellLayers, OverlaysAreRegisteredAndTheHeaderSlides) {
  auto* overlays = OverlayDirector::s();
  auto* header = overlays->Open<Overlay_TestHeader>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(OverlayDirector::GetOverlay<Overlay_TestHeader>(), header);
  View* v = header->GetView();
  EXPECT_EQ(v->Rect().anchoredPosition.y, 520);
  Wait(0.25f);
  // The header travels 136 units, from 520 down to 384, in 0.5 s; this looks at it halfway.
  EXPECT_NEAR(v->Rect().anchoredPosition.y, 520 - 136 * DefaultEase(0.5f), 1.5f);
  Wait(0.25f);
  EXPECT_EQ(v->Rect().anchoredPosition.y, 384);
  EXPECT_EQ(header->OwnGroup()->alpha, 1.0f);
  // Open again while fully shown: nothing moves.
  overlays->Open<Overlay_TestHeader>();
  EXPECT_EQ(v->Rect().anchoredPosition.y, 384);

  overlays->Close<Overlay_TestHeader>();
  Wait(0.25f);
  // The fade-out uses OutCubic, so at half time alpha is already down to 1 - 0.875 = 0.125.
  EXPECT_NEAR(header->OwnGroup()->alpha, 1 - Ease(Ease::OutCubic, 0.5f), 0.02f);
  Wait(0.25f);
  EXPECT_EQ(v->Rect().anchoredPosition.y, 520);
  EXPECT_EQ(header->OwnGroup()->alpha, 0.0f);
  EXPECT_TRUE(v->ActiveSelf());  // stays shown, transparent

  // Closing with destroy takes the header out of the registry at once; a later GetOverlay then
  // gives null and logs an error.
  overlays->Close<Overlay_TestHeader>(true);
  EXPECT_TRUE(overlays->Children.empty());
  EXPECT_EQ(OverlayDirector::GetOverlay<Overlay_TestHeader>(), nullptr);
  EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[OverlayDirector.GetOverlay]"));
}

TEST_F(ShellLayers, FloatingBarPopsInWithAWobble) {
  // SetPosition returns the bar, so it can be chained onto Open; it moves the content, not the
  // bar's own view.
  auto* bar = FixedDirector::s()->Open<Fixed_TestFloat>()->SetPosition({30, -40});
  View* c = bar->Content();
  EXPECT_EQ(c->Rect().anchoredPosition, (engine::Vec2{30, -40}));
  Wait(0.05f);
  EXPECT_NEAR(c->Rect().localScale.x, DefaultEase(0.5f), 0.02f);
  Wait(0.05f);
  EXPECT_EQ(c->Rect().localScale.x, 1.0f);
  float maxTurn = 0;
  // Samples the turn over 24 frames, 0.4 s, and keeps the largest angle in either direction. It
  // must pass 0.5 degrees to prove a wobble and stay within 5; after a further 0.1 s the bar is
  // level again.
  for (int i = 0; i < 24; ++i) {
    maxTurn = std::max(maxTurn, std::fabs(c->Rect().localEulerAngles.z));
    Wait(kFrame);
  }
  EXPECT_GT(maxTurn, 0.5f);
  EXPECT_LE(maxTurn, 5.0f);
  Wait(0.1f);
  EXPECT_NEAR(c->Rect().localEulerAngles.z, 0.0f, 1e-4f);

  FixedDirector::s()->Close<Fixed_TestFloat>();
  EXPECT_EQ(c->Rect().localScale.x, 1.0f);
  Wait(0.05f);
  // InBack is negative at its midpoint, so the bar first swells slightly, to about 1.09 with the
  // usual overshoot, before it shrinks away.
  EXPECT_NEAR(c->Rect().localScale.x, 1 - Ease(Ease::InBack, 0.5f), 0.03f);
  Wait(0.05f + kFrame);
  EXPECT_FALSE(bar->GetView()->ActiveSelf());
}

TEST_F(ShellLayers, FooterAndHeaderSlideByTheirHeight) {
  auto* fixed = FixedDirector::s();
  auto* footer = fixed->Open<Fixed_TestFooter>();
  auto* header = fixed->Open<Fixed_TestHeader>();
  EXPECT_EQ(footer->m_height, 240);
  EXPECT_EQ(header->m_height, 180);
  EXPECT_EQ(footer->Content()->Size().y, 240);
  EXPECT_EQ(header->Content()->Size().y, 180);
  EXPECT_EQ(footer->Content()->Rect().anchoredPosition.y, -240);
  Wait(0.125f);
  // OutQuint has covered 0.96875 of the way at half time, which leaves the footer at -240 *
  // 0.03125 = -7.5.
  EXPECT_NEAR(footer->Content()->Rect().anchoredPosition.y, -240 * (1 - Ease(Ease::OutQuint, 0.5f)), 2.0f);
  // The header moves the other way, from 0 to -180, and OutBack overshoots: at half time it is
  // near -196, past its resting place.
  EXPECT_NEAR(header->Content()->Rect().anchoredPosition.y, -180 * Ease(Ease::OutBack, 0.5f), 2.0f);
  Wait(0.125f);
  EXPECT_EQ(footer->Content()->Rect().anchoredPosition.y, 0);
  EXPECT_EQ(header->Content()->Rect().anchoredPosition.y, -180);

  EXPECT_EQ(fixed->Close<Fixed_TestFooter>(), footer);
  EXPECT_EQ(fixed->Close<Fixed_TestHeader>(), header);
  // The footer needs 1/6 s to slide out and is then hidden; the header takes longer, hence the
  // extra 0.1 s before it is checked.
  Wait(1.0f / 6 + kFrame);
  EXPECT_EQ(footer->Content()->Rect().anchoredPosition.y, -240);
  EXPECT_FALSE(footer->GetView()->ActiveSelf());
  Wait(0.1f);
  EXPECT_EQ(header->Content()->Rect().anchoredPosition.y, 0);
  EXPECT_TRUE(header->GetView()->ActiveSelf());  // the header stays shown

  // Disposing unregisters the bar at once, so a later GetCurrent or Close finds nothing and
  // returns null.
  fixed->Dispose<Fixed_TestHeader>();
  EXPECT_EQ(fixed->GetCurrent<Fixed_TestHeader>(), nullptr);
  EXPECT_EQ(fixed->Close<Fixed_TestHeader>(), nullptr);
}

}  // namespace
}  // namespace shell_test
