#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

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
  std::string path = std::string(EXAMYEAR_TEST_OUTPUT_DIR) + "/app_run.png";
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
