#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "support/TestFolders.h"

using namespace engine;

namespace {
std::vector<std::string> g_order;

struct Probe : Component {
  void Update() override { g_order.push_back("Update"); }
  void LateUpdate() override { g_order.push_back("LateUpdate"); }
  void OnDestroy() override { g_order.push_back("Destroyed"); }
};

struct Red : Graphic {
  void Draw(DrawContext& ctx) override { ctx.DrawLocalQuad(nullptr, ctx.localRect, 0, 0, 1, 1, {1, 0, 0, 1}); }
};

AppConfig Headless() {
  AppConfig c;
  c.headless = true;
  return c;
}

AppConfig Parse(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return AppConfig::FromArgs(int(argv.size()), argv.data());
}
}  // namespace

TEST(AppConfig, ParsesTheCommandLine) {
  AppConfig c = Parse({"examyear", "--headless", "--frames", "12", "--screenshot", "out.png",
                       "--exit-after-first-frame"});
  EXPECT_TRUE(c.error.empty()) << c.error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.frameLimit, 12);
  EXPECT_EQ(c.screenshotPath, "out.png");
  EXPECT_TRUE(c.exitAfterFirstFrame);
  EXPECT_TRUE(Parse({"examyear"}).error.empty());
  for (const char* help : {"--help", "-h"}) {
    AppConfig h = Parse({"examyear", help});
    EXPECT_TRUE(h.help && h.error.empty()) << help;
  }

  for (auto bad : std::vector<std::vector<std::string>>{{"x", "--frames"},
                                                        {"x", "--frames", "ten"},
                                                        {"x", "--frames", "0"},
                                                        {"x", "--frames", "5x"},
                                                        {"x", "--screenshot"},
                                                        {"x", "--bogus"}})
    EXPECT_FALSE(Parse(bad).error.empty()) << bad.back();
}

TEST(App, HeadlessDrawsIntoADesignSizedSurface) {
  App app;
  ASSERT_TRUE(app.Init(Headless()));
  EXPECT_TRUE(app.Headless());
  EXPECT_EQ(App::Current(), &app);
  EXPECT_EQ(app.GetScene().CanvasSize(), (Vec2{1080, 1920}));
  App second;
  EXPECT_FALSE(second.Init(Headless()));  // one app at a time
  EXPECT_EQ(App::Current(), &app);
}

// The program draws headless at its window's size: the design fitted into it.
TEST(App, AHeadlessSizeFitsTheDesignIntoThatSurface) {
  AppConfig config = Headless();
  config.headlessSize = {540, 960};
  App app;
  ASSERT_TRUE(app.Init(config));
  EXPECT_EQ(app.GetScene().CanvasSize(), (Vec2{1080, 1920}));
  EXPECT_FLOAT_EQ(app.Scaler().PixelsPerUnit(), 0.5f);
  SDL_Surface* shot = app.Capture();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  SDL_FreeSurface(shot);
}

// A window-size event fits the design again: whole, centred, scaled to fit
// (no crop, no stretch), with the backdrop in the margins; the capture has
// the new size. Three shapes: landscape, taller than the design, the same.
TEST(App, AResizeFitsTheDesignCentredWithTheBackdropInTheMargins) {
  App app;
  ASSERT_TRUE(app.Init(Headless()));
  View* corner = app.GetScene().Root()->CreateChild("Corner");  // the design's lower-left tenth
  corner->Rect().anchorMin = corner->Rect().anchorMax = {0, 0};
  corner->Rect().pivot = {0, 0};
  corner->Rect().sizeDelta = {108, 192};
  corner->AddComponent<Red>();
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  Sprite backdrop;
  backdrop.texture = app.GetRenderer().CreateTexture(green, "green");
  SDL_FreeSurface(green);
  app.SetBackdrop([&](Renderer& r) { r.DrawScreenCover(&backdrop, {1, 1, 1, 1}); });

  struct Case {
    int w, h;
    float scale;
    Vec2 offset;
  };
  const Case cases[] = {
      {1920, 1080, 0.5625f, {656.25f, 0}},
      {1080, 2400, 1.0f, {0, 240}},
      {540, 960, 0.5f, {0, 0}},
  };
  auto pixel = [](SDL_Surface* s, Vec2 p) {
    const Uint8* px = static_cast<Uint8*>(s->pixels) + int(p.y) * s->pitch + int(p.x) * 4;
    return std::vector<int>{px[0], px[1], px[2]};
  };
  const std::vector<int> red{255, 0, 0}, greenPx{0, 255, 0};
  for (const Case& c : cases) {
    engine::testing::PushWindowSize(c.w, c.h);
    app.Step(1.0f / 60, false);
    const UIScaler& sc = app.Scaler();
    EXPECT_EQ(app.GetScene().CanvasSize(), (Vec2{1080, 1920})) << c.w;
    EXPECT_FLOAT_EQ(sc.PixelsPerUnit(), c.scale) << c.w;
    EXPECT_NEAR(sc.Offset().x, c.offset.x, 0.01f) << c.w;
    EXPECT_NEAR(sc.Offset().y, c.offset.y, 0.01f) << c.w;
    SDL_Surface* shot = app.Capture();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, c.w);
    EXPECT_EQ(shot->h, c.h);
    EXPECT_EQ(pixel(shot, sc.DesignToWindow({54, 96})), red) << c.w;  // the corner, where the fit puts it
    // Its edges where the scale puts them, both ways: no stretch.
    EXPECT_EQ(pixel(shot, sc.DesignToWindow({100, 96})), red) << c.w;
    EXPECT_EQ(pixel(shot, sc.DesignToWindow({116, 96})), greenPx) << c.w;
    EXPECT_EQ(pixel(shot, sc.DesignToWindow({54, 184})), red) << c.w;
    EXPECT_EQ(pixel(shot, sc.DesignToWindow({54, 200})), greenPx) << c.w;
    if (c.offset.x > 0) {
      EXPECT_EQ(pixel(shot, {c.offset.x / 2, c.h / 2.0f}), greenPx) << c.w;
    }
    if (c.offset.y > 0) {
      EXPECT_EQ(pixel(shot, {c.w / 2.0f, c.offset.y / 2}), greenPx) << c.w;
    }
    // A tap at the corner's screen point lands on the design point.
    const Vec2 back = sc.WindowToDesign(sc.DesignToWindow({54, 96}));
    EXPECT_NEAR(back.x, 54, 0.01f);
    EXPECT_NEAR(back.y, 96, 0.01f);
    SDL_FreeSurface(shot);
  }
}

TEST(App, StepRunsTheFrameInItsFixedOrder) {
  App app;
  ASSERT_TRUE(app.Init(Headless()));
  g_order.clear();
  View* v = app.GetScene().Root()->CreateChild("Probe");
  Probe* probe = v->AddComponent<Probe>();
  app.AddFrameService("net", [] { g_order.push_back("net"); });
  app.AddFrameService("audio", [] { g_order.push_back("audio"); });
  Deferred::After(probe, 0.6f, [&] {
    g_order.push_back("Deferred@" + std::to_string(Time::Now()));
    View::Destroy(v);
  });
  float tweened = 0;
  Tweens::To<float>([&] { return tweened; }, [&](float x) {
    tweened = x;
    g_order.push_back("Tween");
  }, 1.0f, 10.0f);
  app.Step(0.5f, false);
  EXPECT_EQ(g_order, (std::vector<std::string>{"Update", "Tween", "net", "audio", "LateUpdate"}));
  EXPECT_GT(tweened, 0.0f);  // advanced by this frame's dt, not finished
  EXPECT_LT(tweened, 1.0f);
  Tweens::Clear();
  g_order.clear();
  app.Step(0.25f, false);
  // The deferred call sees the advanced clock and runs before the update;
  // the view it destroyed updates no more and is gone by the frame's end.
  EXPECT_EQ(g_order, (std::vector<std::string>{"Deferred@0.750000", "net", "audio", "Destroyed"}));
  EXPECT_EQ(app.GetScene().Root()->Find("Probe"), nullptr);
  EXPECT_EQ(Time::FrameCount(), 2u);

  // A service under an existing name replaces it; removal stops it.
  g_order.clear();
  app.AddFrameService("net", [] { g_order.push_back("net2"); });
  app.RemoveFrameService("audio");
  app.Step(0.1f, false);
  EXPECT_EQ(g_order, (std::vector<std::string>{"net2"}));
  EXPECT_EQ(app.FramesDrawn(), 0u);
}

TEST(App, QuitEventEndsRunAndScreenshotIsSaved) {
  App app;
  AppConfig c = Headless();
  c.manualClock = true;
  c.frameLimit = 100;
  std::string path = TestFolders::OutputDir() + "/app_run.png";
  std::filesystem::remove(path);
  c.screenshotPath = path;
  ASSERT_TRUE(app.Init(c));
  View* v = app.GetScene().Root()->CreateChild("Red");
  v->Rect().Stretch();
  v->AddComponent<Red>();
  int frames = 0;
  app.AddFrameService("quitter", [&] {
    if (++frames == 3) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(frames, 4);  // the quit pushed in frame 3 is read at the start of frame 4
  EXPECT_EQ(app.FramesDrawn(), 4u);
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  SDL_FreeSurface(s);
  EXPECT_FALSE(app.Screenshot("/nonexistent-folder/x.png"));
}

TEST(App, TexturesOutlivingTheAppAreHarmless) {
  TexturePtr kept;
  {
    App app;
    ASSERT_TRUE(app.Init(Headless()));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    kept = app.GetRenderer().CreateTexture(s, "kept");
    SDL_FreeSurface(s);
    ASSERT_NE(kept, nullptr);
  }
  EXPECT_EQ(Renderer::Main(), nullptr);
  kept.reset();  // its renderer freed it already: no double free
  App again;
  EXPECT_TRUE(again.Init(Headless()));
}

TEST(App, SdlMouseEventsReachTheSceneThroughInput) {
  struct Catcher : Graphic, IPointerHandler {
    int clicks = 0;
    void Draw(DrawContext&) override {}
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
  };
  App app;
  ASSERT_TRUE(app.Init(Headless()));
  View* v = app.GetScene().Root()->CreateChild("Target");
  v->Rect().Place({0, 0}, {200, 200}, {100, 100});  // design (100..300, 100..300)
  Catcher* c = v->AddComponent<Catcher>();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 200;
  e.button.y = 1920 - 200;  // window y is down from the top
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  app.Step(0.016f, false);
  EXPECT_EQ(c->clicks, 1);

  // An input event handler that takes them: the scene sees nothing, the
  // app's observers still see every event.
  int observed = 0;
  app.AddEventHandler([&](const SDL_Event& ev) { observed += ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP; });
  Input::AddEventHandler([](const SDL_Event&) { return true; });
  e.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  app.Step(0.016f, false);
  EXPECT_EQ(c->clicks, 1);
  EXPECT_EQ(observed, 2);
}

// [SECTION] Quiet at rest: frames are presented only when the picture changes

namespace {
struct RestWorld {
  App app;
  View* panel = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;

  RestWorld() {
    EXPECT_TRUE(app.Init(Headless()));
    panel = app.GetScene().Root()->CreateChild("Panel");
    panel->Rect().Place({0, 0}, {200, 200}, {100, 100});  // design (100..300, 100..300)
    image = panel->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    button = panel->AddComponent<Button>();
    button->onClick.Add([this] {
      ++clicks;
      image->color = {0, 0, 1, 1};
    });
    EXPECT_TRUE(app.StepIfChanged(1 / 60.0f));  // the first frame is owed to the window
  }
  // Frames presented over `seconds` of 1/60 s frames.
  int Presented(float seconds) {
    int n = 0;
    for (int k = 0; k < int(std::lround(seconds * 60)); ++k) n += app.StepIfChanged(1 / 60.0f) ? 1 : 0;
    return n;
  }
  void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 200;
      e.button.y = 1920 - 200;
    }
    SDL_PushEvent(&e);
  }
};
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

TEST(AppRest, AStillScreenAsksForNoFrame) {
  RestWorld w;
  EXPECT_EQ(w.Presented(2), 0);
  EXPECT_EQ(w.app.IdleTime(), kNever);
  EXPECT_EQ(w.app.FramesDrawn(), 1u);
  // An endless tween on a hidden view moves nothing to be seen.
  View* hidden = w.app.GetScene().Root()->CreateChild("Hidden");
  hidden->Rect().Place({0, 0}, {50, 50}, {500, 500});
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  Tweens::AnchorPosX(hidden, 800, 1.0f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(w.app.IdleTime(), kNever);
  EXPECT_EQ(w.Presented(1), 0);
  // Shown, it moves every frame.
  hidden->SetActive(true);
  EXPECT_EQ(w.app.IdleTime(), 0);
  EXPECT_EQ(w.Presented(0.5f), 30);
  // The frame presented is the frame recorded: the panel is drawn.
  SDL_Surface* s = w.app.GetRenderer().ReadPixels();
  ASSERT_NE(s, nullptr);
  const Uint8* px = static_cast<const Uint8*>(s->pixels) + size_t(1920 - 200) * s->pitch + 200 * 4;
  EXPECT_GT(px[0], 200);  // red
  SDL_FreeSurface(s);
}

TEST(AppRest, EachChangeAsksForTheFramesItNeeds) {
  {  // A tween: one frame per step while it runs, none after.
    RestWorld w;
    Tweens::AnchorPosX(w.panel, 400, 0.5f);
    EXPECT_EQ(w.app.IdleTime(), 0);
    EXPECT_EQ(w.Presented(0.5f), 30);
    EXPECT_EQ(w.app.IdleTime(), kNever);
    EXPECT_EQ(w.Presented(0.5f), 0);
  }
  {  // A wait: the loop may sleep until it is due, then one frame shows its change.
    RestWorld w;
    Deferred::After(w.button, 2.0f, [&] { w.image->color = {0, 1, 0, 1}; });
    EXPECT_NEAR(w.app.IdleTime(), 2.0, 1e-3);
    Time::SetTimeScale(2);
    EXPECT_NEAR(w.app.IdleTime(), 1.0, 1e-3);  // real seconds
    Time::SetTimeScale(1);
    Time::Pause();
    EXPECT_EQ(w.app.IdleTime(), kNever);
    Time::Resume();
    EXPECT_FALSE(w.app.StepIfChanged(1.0f));
    EXPECT_NEAR(w.app.IdleTime(), 1.0, 1e-3);
    EXPECT_TRUE(w.app.StepIfChanged(1.0f));
    EXPECT_EQ(w.app.IdleTime(), kNever);
    EXPECT_EQ(w.Presented(1), 0);
    // A condition is asked on every frame, and at rest ten times a second.
    int asked = 0;
    Deferred::When(w.button, [&] { return ++asked < 0; }, [] {});
    EXPECT_NEAR(w.app.IdleTime(), 0.1, 1e-9);
    EXPECT_EQ(w.Presented(0.5f), 0);
    EXPECT_EQ(asked, 30);
  }
  {  // A tap: one frame for the change it makes, none for a tap that changes nothing.
    RestWorld w;
    w.Push(SDL_MOUSEBUTTONDOWN);
    w.Push(SDL_MOUSEBUTTONUP);
    EXPECT_TRUE(w.app.StepIfChanged(1 / 60.0f));
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(w.Presented(1), 0);
    w.Push(SDL_MOUSEBUTTONDOWN);
    w.Push(SDL_MOUSEBUTTONUP);
    EXPECT_FALSE(w.app.StepIfChanged(1 / 60.0f));  // already blue
    EXPECT_EQ(w.clicks, 2);
  }
  {  // The window: an expose, a resize, a show each redraw once.
    RestWorld w;
    for (Uint8 ev : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_SHOWN,
                     SDL_WINDOWEVENT_RESTORED}) {
      w.Push(SDL_WINDOWEVENT, ev);
      EXPECT_EQ(w.Presented(0.5f), 1) << int(ev);
    }
    w.Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED);
    EXPECT_EQ(w.Presented(0.5f), 0);
  }
  {  // Code that moves the picture from its Update asks for frames.
    struct Spinner : Component {
      void Update() override { App::RequestFrame(); }
    };
    RestWorld w;
    w.panel->AddComponent<Spinner>();
    w.app.StepIfChanged(1 / 60.0f);
    EXPECT_EQ(w.app.IdleTime(), 0);
  }
}
