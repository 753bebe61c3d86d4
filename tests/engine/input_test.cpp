// Pointer routing, hit-testing, keyboard and text focus, with injected input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchBlocker.h"
#include "engine/render/Graphic.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct Solid : Graphic {
  void Draw(DrawContext&) override {}
};

std::vector<std::string> g_log;

struct Recorder : Component, IPointerHandler {
  std::string name;
  Vec2 lastPosition;
  View* lastTarget = nullptr;
  std::function<void()> onUp;
  void Note(const char* what, const PointerEvent& e) {
    g_log.push_back(name + "." + what);
    lastPosition = e.position;
    lastTarget = e.target;
  }
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override {
    Note("up", e);
    if (onUp) onUp();
  }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
};

struct Blocker : Component, ITouchBlocker {
  bool blocks = true;
  bool BlocksRaycasts() const override { return blocks; }
  bool Interactable() const override { return true; }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetRoot(scene.Root());
    g_log.clear();
  }
  void TearDown() override { Input::Reset(); }
  // A touch target of the given rectangle (lower-left corner, size) in design space.
  View* Target(View* parent, const char* name, Rect r, bool handler = true) {
    View* v = parent->CreateChild(name);
    v->Rect().anchorMin = v->Rect().anchorMax = v->Rect().pivot = {0, 0};
    v->Rect().anchoredPosition = r.Min();
    v->Rect().sizeDelta = r.Size();
    v->AddComponent<Solid>();
    if (handler) v->AddComponent<Recorder>()->name = name;
    return v;
  }
  void Tap(Vec2 p) {
    Input::InjectPointerDown(p);
    Input::InjectPointerUp(p);
  }
  Scene scene;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, TopMostTargetInDrawOrderWins) {
  View* a = Target(scene.Root(), "A", {0, 0, 400, 400});
  View* child = Target(a, "Child", {0, 0, 200, 200});  // child of A: drawn after A
  Target(scene.Root(), "B", {100, 100, 400, 400});      // later sibling: over A and its child
  EXPECT_EQ(Input::Raycast({50, 50})->Name(), "Child");
  EXPECT_EQ(Input::Raycast({150, 150})->Name(), "B");
  EXPECT_EQ(Input::Raycast({350, 50})->Name(), "A");
  EXPECT_EQ(Input::Raycast({900, 900}), nullptr);

  // Inactive views, disabled graphics and non-target graphics catch nothing.
  scene.Root()->Find("B")->SetActive(false);
  EXPECT_EQ(Input::Raycast({150, 150})->Name(), "Child");
  child->GetComponent<Solid>()->raycastTarget = false;
  EXPECT_EQ(Input::Raycast({150, 150})->Name(), "A");
  a->GetComponent<Solid>()->SetEnabled(false);
  EXPECT_EQ(Input::Raycast({150, 150}), nullptr);
}

TEST_F(InputTest, TargetWithoutHandlerBubblesToAncestorOrSwallows) {
  View* button = Target(scene.Root(), "Button", {0, 0, 400, 400});
  View* icon = Target(button, "Icon", {0, 0, 100, 100}, /*handler=*/false);
  Tap({50, 50});
  EXPECT_EQ(g_log, (Log{"Button.enter", "Button.down", "Button.up", "Button.click"}));
  EXPECT_EQ(button->GetComponent<Recorder>()->lastTarget, icon);
  EXPECT_EQ(Input::HandlerViewFor(icon), button);

  // A full-screen transparent cover on top swallows every touch.
  g_log.clear();
  View* cover = Target(scene.Root(), "Cover", {0, 0, 1080, 1920}, /*handler=*/false);
  cover->GetComponent<Solid>()->color = Color::Clear();
  Tap({50, 50});
  Tap({200, 200});
  EXPECT_EQ(g_log, (Log{"Button.exit"}));  // the mouse now hovers the cover
  cover->SetActive(false);
  Tap({200, 200});
  EXPECT_EQ(g_log.back(), "Button.click");
}

TEST_F(InputTest, CaptureSendsUpToThePressedHandlerAndClickOnlyOverIt) {
  Target(scene.Root(), "A", {0, 0, 100, 100});
  Target(scene.Root(), "B", {200, 0, 100, 100});
  // Pressed on A, dragged onto B, released there: A gets Up, nobody clicks.
  Input::InjectPointerDown({50, 50});
  Input::InjectPointerMove({250, 50});
  Input::InjectPointerUp({250, 50});
  EXPECT_EQ(g_log, (Log{"A.enter", "A.down", "A.exit", "B.enter", "A.up"}));

  // Pressed on A, dragged off and back: a click.
  g_log.clear();
  Input::InjectPointerMove({50, 50});
  Input::InjectPointerDown({50, 50});
  Input::InjectPointerMove({500, 500});
  Input::InjectPointerMove({60, 60});
  Input::InjectPointerUp({60, 60});
  EXPECT_EQ(g_log, (Log{"B.exit", "A.enter", "A.down", "A.exit", "A.enter", "A.up", "A.click"}));

  // Pressed on nothing, released on A: no events for A but the hover.
  g_log.clear();
  Input::InjectPointerMove({500, 500});
  Input::InjectPointerDown({500, 500});
  Input::InjectPointerUp({50, 50});
  EXPECT_EQ(g_log, (Log{"A.exit", "A.enter"}));
  EXPECT_FALSE(Input::IsPointerDown());
}

TEST_F(InputTest, TouchesAreSeparatePointersAndHoverOnlyWhileDown) {
  Target(scene.Root(), "A", {0, 0, 100, 100});
  Target(scene.Root(), "B", {200, 0, 100, 100});
  Input::InjectPointerMove({50, 50}, 1);  // a finger not touching hovers nothing
  EXPECT_TRUE(g_log.empty());
  Input::InjectPointerDown({50, 50}, 1);
  Input::InjectPointerDown({250, 50}, 2);
  Input::InjectPointerUp({250, 50}, 2);
  Input::InjectPointerUp({50, 50}, 1);
  EXPECT_EQ(g_log, (Log{"A.enter", "A.down", "B.enter", "B.down", "B.up", "B.click", "B.exit", "A.up", "A.click",
                        "A.exit"}));
}

TEST_F(InputTest, BlockersLetTouchesThroughOrNot) {
  Target(scene.Root(), "Back", {0, 0, 500, 500});
  View* panel = scene.Root()->CreateChild("Panel");
  panel->Rect().Stretch();
  auto* blocker = panel->AddComponent<Blocker>();
  Target(panel, "Front", {0, 0, 500, 500});
  struct Case {
    bool blocks, enabled;
    const char* want;
  } cases[] = {{true, true, "Front"}, {false, true, "Back"}, {false, false, "Front"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blocks << c.enabled);
    blocker->blocks = c.blocks;
    blocker->SetEnabled(c.enabled);
    EXPECT_EQ(Input::Raycast({10, 10})->Name(), c.want);
  }
}

TEST_F(InputTest, HandlerDestroyingItsViewOnUpGetsNoClick) {
  View* a = Target(scene.Root(), "A", {0, 0, 100, 100});
  a->GetComponent<Recorder>()->onUp = [a] { Scene::DestroyImmediate(a); };
  Tap({50, 50});
  EXPECT_EQ(g_log, (Log{"A.enter", "A.down", "A.up"}));
  EXPECT_EQ(Input::Raycast({50, 50}), nullptr);
  Tap({50, 50});  // nothing left, nothing breaks
  EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(InputTest, SdlEventsMapThroughTheScaler) {
  UIScaler scaler({1080, 1920}, 0.5f);
  scaler.SetScreenSize(540, 960);  // half size: 0.5 pixels per unit
  Input::SetScaler(&scaler);
  View* a = Target(scene.Root(), "A", {500, 1400, 100, 100});
  auto* rec = a->GetComponent<Recorder>();

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;  // design x 540
  e.button.y = 240;  // 240 px from the top: design y 1920 - 480 = 1440
  Input::HandleEvent(e);
  EXPECT_EQ(g_log.back(), "A.down");
  EXPECT_NEAR(rec->lastPosition.x, 540, 1e-3);
  EXPECT_NEAR(rec->lastPosition.y, 1440, 1e-3);
  e.type = SDL_MOUSEBUTTONUP;
  Input::HandleEvent(e);
  EXPECT_EQ(g_log.back(), "A.click");

  // A touch in normalised screen coordinates; its synthetic mouse twin is ignored.
  g_log.clear();
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Input::HandleEvent(f);
  SDL_Event twin = e;
  twin.type = SDL_MOUSEBUTTONDOWN;
  twin.button.which = SDL_TOUCH_MOUSEID;
  Input::HandleEvent(twin);
  f.type = SDL_FINGERUP;
  Input::HandleEvent(f);
  // The mouse keeps hovering A; the finger is a pointer of its own.
  EXPECT_EQ(g_log, (Log{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
  Input::SetScaler(nullptr);
}

namespace {
struct Field : Component, ITextInputTarget {
  std::string text, composing;
  bool focused = false;
  void OnTextInput(std::string_view s) override { text += s; }
  void OnTextEditing(std::string_view s, int, int) override { composing = s; }
  void OnTextKey(TextKey k) override {
    if (k == TextKey::Backspace && !text.empty()) text.pop_back();
  }
  void OnTextFocus(bool f) override { focused = f; }
};
}  // namespace

TEST_F(InputTest, KeysBackListAndTextFocus) {
  std::vector<std::string> calls;
  int older = Input::AddBackHandler([&] {
    calls.push_back("older");
    return true;
  });
  int newer = Input::AddBackHandler([&] {
    calls.push_back("newer");
    return false;  // not handled: the older one is asked
  });
  int tilde = Input::AddKeyHandler(SDLK_BACKQUOTE, [&] { calls.push_back("console"); });
  Time::Reset();
  Input::InjectKeyDown(SDLK_ESCAPE);
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_EQ(calls, (std::vector<std::string>{"newer", "older", "console"}));
  // Down during the next frame only.
  EXPECT_FALSE(Input::KeyDown(SDLK_BACKQUOTE));
  Time::Advance(0.1f);
  EXPECT_TRUE(Input::KeyDown(SDLK_BACKQUOTE));
  Time::Advance(0.1f);
  EXPECT_FALSE(Input::KeyDown(SDLK_BACKQUOTE));
  Input::RemoveHandler(older);
  Input::RemoveHandler(newer);
  Input::RemoveHandler(tilde);
  calls.clear();
  Input::InjectKeyDown(SDLK_ESCAPE);
  EXPECT_TRUE(calls.empty());

  // Text goes to the focused field; composition is forwarded; a destroyed
  // field loses focus.
  View* v = scene.Root()->CreateChild("Field");
  Field* field = v->AddComponent<Field>();
  Input::SetTextFocus(field);
  EXPECT_TRUE(field->focused);
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  SDL_strlcpy(e.edit.text, "kao", sizeof(e.edit.text));
  Input::HandleEvent(e);
  EXPECT_EQ(field->composing, "kao");
  e = {};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "考生", sizeof(e.text.text));
  Input::HandleEvent(e);
  Input::InjectKeyDown(SDLK_BACKSPACE);
  EXPECT_EQ(field->text, std::string("考生").substr(0, 5));  // backspace drops a byte in this toy field
  Scene::DestroyImmediate(v);
  EXPECT_EQ(Input::TextFocus(), nullptr);
  Input::HandleEvent(e);  // no target: dropped
}

TEST_F(InputTest, EventHandlersComeFirstAndATakenEventGoesNoFurther) {
  View* a = Target(scene.Root(), "A", {0, 0, 400, 400});
  (void)a;
  std::vector<std::string> seen;
  bool consoleOpen = false;  // an open console takes every keyboard event
  Input::AddEventHandler([&](const SDL_Event&) {
    seen.push_back("low");
    return false;
  }, -1);
  Input::AddEventHandler([&](const SDL_Event& e) {
    seen.push_back("console");
    return consoleOpen && (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT);
  }, 10);
  int back = 0, tilde = 0;
  Input::AddBackHandler([&] { return ++back > 0; });
  Input::AddKeyHandler(SDLK_BACKQUOTE, [&] { ++tilde; });
  View* fv = scene.Root()->CreateChild("Field");
  Field* field = fv->AddComponent<Field>();
  Input::SetTextFocus(field);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "a", sizeof(text.text.text));
  Time::Reset();

  // Passed by every handler (higher priority asked first): everything below sees it.
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  Input::HandleEvent(key);
  Input::HandleEvent(text);
  Tap({100, 100});
  EXPECT_EQ(seen, (Log{"console", "low", "console", "low", "console", "low", "console", "low", "console", "low"}));
  EXPECT_EQ(tilde, 1);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(field->text, "a");
  EXPECT_EQ(g_log, (Log{"A.enter", "A.down", "A.up", "A.click"}));

  // Taken: neither lower handlers, nor key, back or text callbacks, nor key state see it.
  Time::Advance(0.1f);  // the presses above are a frame old
  consoleOpen = true;
  seen.clear();
  g_log.clear();
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  Input::InjectKeyDown(SDLK_ESCAPE);
  Input::HandleEvent(key);
  Input::HandleEvent(text);
  EXPECT_EQ(seen, (Log{"console", "console", "console", "console"}));
  EXPECT_EQ(tilde, 1);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(field->text, "a");
  Time::Advance(0.1f);
  EXPECT_FALSE(Input::KeyDown(SDLK_BACKQUOTE));
  EXPECT_FALSE(Input::KeyDown(SDLK_ESCAPE));
  // What the console does not take still reaches the scene.
  Tap({100, 100});
  EXPECT_EQ(g_log, (Log{"A.down", "A.up", "A.click"}));
}

TEST_F(InputTest, HandlersRemovedOrAddedWhileAnEventIsOffered) {
  std::vector<std::string> seen;
  int first = 0, second = 0, tilde = 0;
  auto note = [&](const char* name) {
    return [&seen, name](const SDL_Event&) {
      seen.push_back(name);
      return false;
    };
  };
  first = Input::AddEventHandler([&](const SDL_Event&) {
    seen.push_back("first");
    Input::RemoveHandler(first);  // itself, and the one after it
    Input::RemoveHandler(second);
    Input::AddEventHandler(note("added"), 5);
    return false;
  }, 2);
  second = Input::AddEventHandler(note("second"), 1);
  Input::AddKeyHandler(SDLK_BACKQUOTE, [&] { ++tilde; });
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_EQ(seen, (Log{"first"}));  // the removed one is not asked, the added one not yet
  EXPECT_EQ(tilde, 1);
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_EQ(seen, (Log{"first", "added"}));
  EXPECT_EQ(tilde, 2);

  // A handler that takes an event and removes itself: the next event passes.
  int once = 0;
  once = Input::AddEventHandler([&](const SDL_Event&) {
    Input::RemoveHandler(once);
    return true;
  }, 9);
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  Input::InjectKeyDown(SDLK_BACKQUOTE);
  EXPECT_EQ(tilde, 3);
}

TEST_F(InputTest, AnOverlayTakesThePointerEventsOverItsOwnTree) {
  UIScaler scaler({1080, 1920}, 0.5f);
  scaler.SetScreenSize(540, 960);  // half size
  Input::SetScaler(&scaler);
  Target(scene.Root(), "Game", {0, 0, 1080, 1920});  // the game's view under everything
  Scene overlay;                                      // an overlay's own tree, not the scene's
  Target(overlay.Root(), "Panel", {100, 100, 200, 200}, false);
  std::vector<Vec2> taken;
  Input::AddEventHandler([&](const SDL_Event& e) {
    std::optional<Vec2> p = Input::EventPosition(e);
    if (!p || !Input::Raycast(overlay.Root(), *p)) return false;
    taken.push_back(*p);
    return true;
  });

  Tap({150, 250});  // over the panel: exact design points for injected events
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], (Vec2{150, 250}));
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(Input::IsPointerDown());
  Tap({600, 600});  // beside it: the game's
  EXPECT_EQ(g_log, (Log{"Game.enter", "Game.down", "Game.up", "Game.click"}));

  // SDL mouse and finger events are mapped through the scaler the same way.
  g_log.clear();
  taken.clear();
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 100;        // design x 200
  m.button.y = 960 - 100;  // design y 200
  Input::HandleEvent(m);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 5;
  f.tfinger.x = 0.25f;  // design x 270
  f.tfinger.y = 0.875f;  // design y 240
  Input::HandleEvent(f);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_NEAR(taken[0].x, 200, 1e-3);
  EXPECT_NEAR(taken[0].y, 200, 1e-3);
  EXPECT_NEAR(taken[1].x, 270, 1e-3);
  EXPECT_NEAR(taken[1].y, 240, 1e-3);
  EXPECT_TRUE(g_log.empty());
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  EXPECT_FALSE(Input::EventPosition(k));
  Input::SetScaler(nullptr);
}
