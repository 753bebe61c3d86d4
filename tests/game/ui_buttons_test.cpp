// The button widgets: press feedback and the click sound, click against long
// press, one shown child, the labelled button's states and icon, and taps
// through the transparent parts of an irregular picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "audio_world.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/ui/ButtonInteractive.h"
#include "examyear/ui/ButtonPressOnce.h"
#include "examyear/ui/ChildrenHiding.h"
#include "examyear/ui/IrregulaButton.h"
#include "examyear/ui/STD_Button.h"

namespace fs = std::filesystem;
using engine::Input;
using engine::Vec2;
using engine::View;

namespace {

// A 200 x 100 touch target centred on the canvas; returns its view.
View* AddTarget(AudioWorld& w, const char* name) {
  View* v = w.h.Root()->CreateChild(name);
  v->SetSize({200, 100});
  v->AddComponent<engine::Image>();
  return v;
}

// Pointer events are injected in the same coordinates as the view's world position, so this point
// lies in the middle of the target.
Vec2 CentreOf(View* v) { return v->WorldPosition().XY(); }

// Reads x alone; the first test also checks y and z, which shows that the scaling is uniform.
float ScaleOf(View* v) { return v->Rect().localScale.x; }

}  // namespace

// [SECTION] ButtonInteractive

TEST(UiButtons, InteractiveButtonScalesOnPressAndReleaseAndClicks) {
  AudioWorld w;
  View* v = AddTarget(w, "Play");
  auto* button = v->AddComponent<ButtonInteractive>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  // The sound is started inside the pointer-down handler, so the log and the pool are checked
  // before the clock moves.
  Input::InjectPointerDown(CentreOf(v));
  EXPECT_TRUE(w.h.Log().Contains("[UIAudioManager.PlaySound]= Click"));
  ASSERT_EQ(w.Pool().size(), 1u);
  EXPECT_EQ(w.PoolClip(0), "Audios/Sound/Click");
  // The press tween lasts about 0.1 s: at 0.05 s the scale is between 1 and 1.05, and at 0.11 s it
  // has arrived.
  w.h.Advance(0.05f);
  EXPECT_GT(ScaleOf(v), 1.0f);
  EXPECT_LT(ScaleOf(v), 1.05f);
  w.h.Advance(0.06f);
  EXPECT_FLOAT_EQ(ScaleOf(v), 1.05f);
  EXPECT_FLOAT_EQ(v->Rect().localScale.y, 1.05f);
  EXPECT_FLOAT_EQ(v->Rect().localScale.z, 1.05f);

  Input::InjectPointerUp(CentreOf(v));
  // The way back takes about 0.2 s, twice as long as the press, so 0.1 s after the release the
  // scale is still on its way.
  w.h.Advance(0.1f);
  EXPECT_GT(ScaleOf(v), 1.0f);
  EXPECT_LT(ScaleOf(v), 1.05f);
  w.h.Advance(0.11f);
  EXPECT_FLOAT_EQ(ScaleOf(v), 1.0f);
  EXPECT_EQ(clicks, 1);

  // A release during the press tween replaces it: back to 1 without a jump.
  Input::InjectPointerDown(CentreOf(v));
  w.h.Advance(0.05f);
  Input::InjectPointerUp(CentreOf(v));
  // Counted from the release. A press tween left running beside the release tween would pull the
  // scale towards 1.05 again.
  w.h.Advance(0.21f);
  EXPECT_FLOAT_EQ(ScaleOf(v), 1.0f);
  EXPECT_EQ(clicks, 2);
}

TEST(UiButtons, NonInteractableButtonGivesNoFeedback) {
  AudioWorld w;
  View* v = AddTarget(w, "Locked");
  auto* button = v->AddComponent<ButtonInteractive>();
  button->interactable = false;
  // Tap succeeds because the view is still hit; the disabled button has to suppress the scale and
  // the sound itself.
  ASSERT_TRUE(w.h.Tap(v)) << w.h.LastError();
  w.h.Advance(0.3f);
  EXPECT_FLOAT_EQ(ScaleOf(v), 1.0f);
  EXPECT_FALSE(w.h.Log().Contains("[UIAudioManager.PlaySound]= Click"));
  EXPECT_TRUE(w.Pool().empty());
}

// [SECTION] ButtonPressOnce

TEST(UiButtons, PressOnceTellsClickFromLongPressAndSlideOff) {
  struct Case {
    const char* name;
    float hold;     // seconds held before lifting
    bool slideOff;  // the finger leaves the element at 0.5 s
    int presses, clicks;
  };
  // The limit is 1 s. A hold of 0.2 s gives a click, 1.3 s a long press and no click, and 3.0 s
  // still a single press, so the long press does not repeat.
  const Case cases[] = {
      {"quick tap", 0.2f, false, 0, 1},
      {"long press", 1.3f, false, 1, 0},
      {"held much longer", 3.0f, false, 1, 0},
      {"slid off", 1.5f, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioWorld w;
    View* v = AddTarget(w, "Hold");
    auto* b = v->AddComponent<ButtonPressOnce>();
    int presses = 0, clicks = 0;
    b->onPress().Add([&] { ++presses; });
    b->onClick().Add([&] { ++clicks; });

    Input::InjectPointerDown(CentreOf(v));
    float held = 0;
    if (c.slideOff) {
      w.h.Advance(0.5f);
      held = 0.5f;
      // (5, 5) is near the canvas corner, well outside the centred 200 x 100 target.
      Input::InjectPointerMove({5, 5});
    }
    // Waits out the rest of the hold. For the slid-off case that is 1.5 - 0.5 = 1.0 s, which takes
    // the total past the limit and shows that leaving the element cancelled the long press.
    w.h.Advance(c.hold - held);
    EXPECT_EQ(presses, c.presses);  // a long press is raised while still held
    Input::InjectPointerUp(c.slideOff ? Vec2{5, 5} : CentreOf(v));
    EXPECT_EQ(clicks, 0);  // never inside the pointer handler
    // The click is raised by the frame after the release, so one step is enough to see it.
    w.h.Step();
    EXPECT_EQ(clicks, c.clicks);
    // Another half second would reveal a late or doubled event, and gives the scale time to return
    // to 1.
    w.h.Advance(0.5f);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FLOAT_EQ(ScaleOf(v), 1.0f);
  }
}

TEST(UiButtons, PressOnceScalesWhileHeldAndBackAfterTheLongPress) {
  AudioWorld w;
  View* v = AddTarget(w, "Hold");
  auto* b = v->AddComponent<ButtonPressOnce>();
  Input::InjectPointerDown(CentreOf(v));
  w.h.Advance(0.05f);
  EXPECT_GT(ScaleOf(v), 1.0f);
  w.h.Advance(0.1f);
  // 0.15 s after the press the scale-up has finished and the long press is still to come, so the
  // scale rests at m_scale.
  EXPECT_FLOAT_EQ(ScaleOf(v), b->m_scale);
  EXPECT_TRUE(b->IsDown());
  w.h.Advance(0.9f);  // past 1 s: the long press scales it back
  EXPECT_TRUE(b->IsPress());
  // The pointer is still down: the long press itself brings the scale back, without waiting for
  // the release.
  w.h.Advance(0.11f);
  EXPECT_FLOAT_EQ(ScaleOf(v), 1.0f);
  Input::InjectPointerUp(CentreOf(v));
  w.h.Advance(0.2f);
  EXPECT_FALSE(b->IsDown());
  EXPECT_FALSE(b->IsPress());  // the click of the lifted long press cleared it
}

TEST(UiButtons, PressOnceHiddenWhileHeldRaisesNothingLater) {
  AudioWorld w;
  View* v = AddTarget(w, "Hold");
  auto* b = v->AddComponent<ButtonPressOnce>();
  // One counter serves both events, as neither may be raised.
  int raised = 0;
  b->onPress().Add([&] { ++raised; });
  b->onClick().Add([&] { ++raised; });
  Input::InjectPointerDown(CentreOf(v));
  w.h.Advance(0.5f);
  // Hiding must cancel the hold, not pause or restart it. With the pointer still down, a paused
  // hold would reach 0.5 + 1.5 = 2.0 s after the view is shown again and a restarted one 1.5 s,
  // both past the limit.
  v->SetActive(false);
  w.h.Advance(1.0f);
  v->SetActive(true);
  w.h.Advance(1.5f);
  Input::InjectPointerUp(CentreOf(v));
  w.h.Advance(0.1f);
  EXPECT_EQ(raised, 0);
  EXPECT_FLOAT_EQ(ScaleOf(v), 1.0f);
}

// [SECTION] ChildrenHiding

TEST(UiButtons, ChildrenHidingShowsExactlyOneChild) {
  AudioWorld w;
  View* box = w.h.Root()->CreateChild("Faces");
  for (const char* n : {"A", "B", "C"}) box->CreateChild(n);
  auto* hiding = box->AddComponent<ChildrenHiding>();
  // Writes one digit per child in order, so "010" means that B alone is shown.
  auto shown = [&] {
    std::string s;
    for (size_t i = 0; i < box->ChildCount(); ++i) s += box->Child(i)->ActiveSelf() ? '1' : '0';
    return s;
  };
  struct Step {
    int ask, stored;
    const char* shown;
  };
  // An id past the end is clamped to the last child, so 5 becomes 2. -1 hides the children. Ids
  // below -1 are stored but leave the display as it was, which is why -2 follows "100" and -7
  // follows "000": the order of the steps is part of the test.
  const Step steps[] = {{1, 1, "010"}, {5, 2, "001"}, {0, 0, "100"}, {-2, -2, "100"}, {-1, -1, "000"},
                        {-7, -7, "000"}, {2, 2, "001"}};
  for (const Step& s : steps) {
    hiding->SetChild(s.ask);
    EXPECT_EQ(hiding->idChild, s.stored) << "SetChild(" << s.ask << ")";
    EXPECT_EQ(shown(), s.shown) << "SetChild(" << s.ask << ")";
  }
}

// [SECTION] STD_Button

namespace {
// Plain pointers into the view tree of the AudioWorld, which owns the views, so they are valid
// only as long as that world lives.
struct StdButtonParts {
  View* view;
  STD_Button* std;
  engine::Button* button;
  View *on, *off, *icon, *body;
  engine::Label *text, *iconText;
};

StdButtonParts BuildStdButton(AudioWorld& w) {
  StdButtonParts p{};
  p.view = AddTarget(w, "Std");
  p.button = p.view->AddComponent<ButtonInteractive>();
  p.on = p.view->CreateChild("Interactable");
  p.off = p.view->CreateChild("Unactable");
  p.text = p.view->CreateChild("Text")->AddComponent<engine::Label>();
  // The colour parts differ from each other and from the defaults of black and white, so the state
  // test can tell a change of alpha from a replaced colour.
  p.text->color = {0.2f, 0.3f, 0.4f, 1};
  p.icon = p.view->CreateChild("Icon");
  p.body = p.icon->CreateChild("Body");
  p.iconText = p.body->CreateChild("Text")->AddComponent<engine::Label>();
  auto* iconImage = p.body->CreateChild("Image")->AddComponent<engine::Image>();
  p.std = p.view->AddComponent<STD_Button>();
  p.std->m_ref_interactable_go = p.on;
  p.std->m_ref_unactable_go = p.off;
  p.std->m_ref_text = p.text;
  p.std->m_ref_icon = p.icon;
  p.std->ref_iconBody = p.body;
  p.std->ref_iconText = p.iconText;
  p.std->ref_iconImage = iconImage;
  p.std->m_text = "确定";
  // Must come after the references and m_text are set: it writes the caption and shows the view
  // for the current state, which the test checks first.
  p.std->Refresh();
  return p;
}
}  // namespace

TEST(UiButtons, StdButtonStatesAndIcon) {
  AudioWorld w;
  StdButtonParts p = BuildStdButton(w);
  EXPECT_EQ(p.text->Text(), "确定");
  EXPECT_TRUE(p.on->ActiveSelf());
  EXPECT_FALSE(p.off->ActiveSelf());
  EXPECT_FALSE(p.icon->ActiveSelf());

  // The setters return the button itself, so calls can be chained; the comparison checks that the
  // last one gives back the same object.
  EXPECT_EQ(p.std->SetText("领取")->SetInteractable(false), p.std);
  EXPECT_FALSE(p.button->interactable);
  EXPECT_FALSE(p.on->ActiveSelf());
  EXPECT_TRUE(p.off->ActiveSelf());
  // The disabled look halves the caption's alpha and keeps its colour; enabling the button again
  // brings alpha back to 1.
  EXPECT_FLOAT_EQ(p.text->color.a, 0.5f);
  EXPECT_FLOAT_EQ(p.text->color.r, 0.2f);
  EXPECT_EQ(p.text->Text(), "领取");
  EXPECT_EQ(p.std->Text(), "领取");
  EXPECT_FALSE(p.std->Interactable());

  // Not interactable: a tap raises nothing.
  int clicks = 0;
  p.button->onClick.Add([&] { ++clicks; });
  ASSERT_TRUE(w.h.Tap(p.view)) << w.h.LastError();
  EXPECT_EQ(clicks, 0);
  p.std->SetInteractable(true);
  ASSERT_TRUE(w.h.Tap(p.view)) << w.h.LastError();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(p.text->color.a, 1.0f);

  // Four characters (twelve bytes of UTF-8) move the body 60 units left.
  p.std->SetIconText("免费领取");
  EXPECT_EQ(p.body->Rect().anchoredPosition.x, -60.0f);
  EXPECT_EQ(p.body->Rect().anchoredPosition.y, 0.0f);
  EXPECT_TRUE(p.std->Is_icon());
  EXPECT_TRUE(p.icon->ActiveSelf());
  EXPECT_EQ(p.iconText->Text(), "免费领取");

  auto sprite = std::make_shared<engine::Sprite>();
  p.std->SetIcon(sprite, "x2");
  EXPECT_EQ(p.std->ref_iconImage->sprite, sprite);
  // Two characters give -30 and the four above gave -60, which fits 15 units a character. Counting
  // bytes would give 2 against 12, a ratio of one to six.
  EXPECT_EQ(p.body->Rect().anchoredPosition.x, -30.0f);
  EXPECT_EQ(p.iconText->Text(), "x2");

  EXPECT_EQ(p.std->SetIconShow(false), p.std);
  EXPECT_FALSE(p.icon->ActiveSelf());
  EXPECT_FALSE(p.std->Is_icon());
  EXPECT_EQ(p.text->Text(), "领取");  // the icon leaves the caption alone
}

// [SECTION] IrregulaButton

namespace {
// A resource root holding one picture: a 100 x 100 SVG opaque on its left
// half, transparent on its right half, and a faint (alpha 0.3) band at the top.
struct IrregularPicture {
  fs::path dir = fs::temp_directory_path() / ("examyear_ui_irregular_" + std::to_string(::getpid()));
  // Read while the members are initialised, before the constructor body changes the roots, so the
  // destructor can put back the earlier list.
  std::vector<fs::path> oldRoots = engine::Assets::Roots();
  IrregularPicture() {
    fs::remove_all(dir);
    fs::create_directories(dir / "Textures");
    std::ofstream(dir / "Textures" / "half.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
           "<rect x=\"0\" y=\"20\" width=\"50\" height=\"80\" fill=\"#3060c0\"/>"
           "<rect x=\"0\" y=\"0\" width=\"100\" height=\"20\" fill=\"#3060c0\" fill-opacity=\"0.3\"/></svg>";
    std::vector<fs::path> roots = oldRoots;
    // Placed first so that this folder is searched before the others; the old roots stay behind it
    // for the remaining assets.
    roots.insert(roots.begin(), dir);
    engine::Assets::SetRoots(roots);
  }
  ~IrregularPicture() {
    engine::Assets::SetRoots(oldRoots);
    fs::remove_all(dir);
  }
};
}  // namespace

TEST(UiButtons, IrregularButtonIgnoresTouchesOnTransparentPixels) {
  AudioWorld w;
  // Declared after the world, so it is destroyed first and restores the asset roots while the
  // harness still exists.
  IrregularPicture pic;
  View* back = AddTarget(w, "Behind");
  // Larger than the 200 x 200 shape in front, so a touch that the shape lets through lands on this
  // button and can be counted.
  back->SetSize({400, 400});
  auto* behind = back->AddComponent<engine::Button>();
  View* v = w.h.Root()->CreateChild("Shape");
  v->SetSize({200, 200});
  auto* image = v->AddComponent<engine::Image>();
  image->sprite = engine::Assets::Sprite("Textures/half");
  ASSERT_TRUE(image->sprite);
  v->AddComponent<IrregulaButton>();
  auto* front = v->AddComponent<engine::Button>();
  int frontClicks = 0, behindClicks = 0;
  front->onClick.Add([&] { ++frontClicks; });
  behind->onClick.Add([&] { ++behindClicks; });

  const Vec2 c = CentreOf(v);  // the picture spans c +- 100 (y up: the faint band is on top)
  struct Touch {
    const char* where;
    Vec2 at;
    bool hitsFront;
  };
  // The picture is shown at two units a pixel. (c.x - 50, c.y - 20) is pixel (25, 60), inside the
  // opaque part; c.y + 90 is row 5, inside the faint band; c.x - 4 and c.x + 4 are columns 48 and
  // 52, on either side of the edge at 50.
  const Touch touches[] = {
      {"opaque left half", {c.x - 50, c.y - 20}, true},
      {"transparent right half", {c.x + 50, c.y - 20}, false},
      {"faint top band, alpha 0.3", {c.x - 50, c.y + 90}, false},
      {"just left of the edge", {c.x - 4, c.y}, true},
      {"just right of the edge", {c.x + 4, c.y}, false},
  };
  for (const Touch& t : touches) {
    SCOPED_TRACE(t.where);
    frontClicks = behindClicks = 0;
    w.h.TapAt(t.at);
    EXPECT_EQ(frontClicks, t.hitsFront ? 1 : 0);
    EXPECT_EQ(behindClicks, t.hitsFront ? 0 : 1);
  }

  // Rotated half a turn, the opaque half is on the right.
  v->Rect().localEulerAngles = {0, 0, 180};
  frontClicks = behindClicks = 0;
  // Turned back by 180 degrees, this point is (-50, -20) from the centre, in the opaque half. The
  // touch therefore has to be converted to the view's own axes before the pixel is looked up.
  w.h.TapAt({c.x + 50, c.y + 20});
  EXPECT_EQ(frontClicks, 1);
  w.h.TapAt({c.x - 50, c.y + 20});
  EXPECT_EQ(behindClicks, 1);
  v->Rect().localEulerAngles = {0, 0, 0};

  // Disabled, the whole rectangle catches touches again.
  v->GetComponent<IrregulaButton>()->SetEnabled(false);
  frontClicks = behindClicks = 0;
  // The same point as the transparent row of the table, with the opposite result; the rotation was
  // reset above so that disabling is the one difference.
  w.h.TapAt({c.x + 50, c.y - 20});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(behindClicks, 0);
}
