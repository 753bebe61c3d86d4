// The program: parses the command line, starts the app and boots the game,
// in a window or headless (--headless --frames N --screenshot PATH). The
// game starts at the logo screen (then the notice, the declaration, the
// title). --demo shows the engine's demo screen instead, --gallery the
// visual effects; --check-content checks the data tables and exits. --game
// goes straight into a run on the game screen (a default student) instead
// of the opening screens.
// --exit-after-first-screen runs on the real clock until the first frame
// that shows the first screen (past the screen move's cover), and
// --frames-after N that many frames more, then exits printing when that
// frame was shown, how long each of them took on the main thread, and the
// slowest frame behind the cover: the cold-start benchmark reads it.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/platform/AllocatorSetting.h"
#include "engine/scene/Scene.h"
#include "examyear/app/Boot.h"
#include "examyear/data/Settings.h"
#include "examyear/run/ContentCheck.h"
#include "examyear/debug/DemoScreen.h"
#include "examyear/debug/EffectGallery.h"
#include "examyear/game/DefaultRun.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/shell/MissionDirector.h"

namespace {
constexpr const char* kUsage =
    "usage: examyear [--headless] [--frames N] [--screenshot PATH] [--exit-after-first-frame]\n"
    "                [--exit-after-first-screen] [--frames-after N] [--game] [--demo]\n"
    "                [--gallery] [--check-content] [--help]\n"
    "  --headless                  no window: draw into memory (also without a display)\n"
    "  --frames N                  stop after N frames (headless: N steps of 1/60 s)\n"
    "  --screenshot PATH           save the last frame as a PNG\n"
    "  --exit-after-first-frame    stop after the first frame\n"
    "  --exit-after-first-screen   stop once the first screen is shown; print when, and the\n"
    "                              main thread's time of that frame\n"
    "  --frames-after N            with --exit-after-first-screen: N frames more, each timed\n"
    "  --game                      straight into a run on the game screen (a default student)\n"
    "  --demo                      the engine's demo screen instead of the game\n"
    "  --gallery                   the gallery of visual effects instead of the game\n"
    "  --check-content             check the data tables and exit\n"
    "  --help, -h                  this text\n"
    "The window's renderer: EXAMYEAR_RENDERER=auto|opengl|software in the environment, else the\n"
    "setting window_renderer; auto draws in software where OpenGL has no GPU behind it.\n";
}  // namespace

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// --exit-after-first-screen: the frames from the one that first shows the
// first screen on, timed; the loop stops after `after` more.
struct FirstScreenTimer {
  int after = 0;
  long frame = 0;        // frames stepped so far
  long shownFrame = -1;  // the frame that showed the screen
  std::vector<engine::App::FrameTiming> frames;
  engine::App::FrameTiming slowestBefore;  // of the frames before it but the first (the cover's)

  // A frame service: runs in every frame, before it is drawn.
  void OnFrame(engine::App& app) {
    // The frame before this one has been timed by now.
    if (shownFrame >= 0 && frame > shownFrame) frames.push_back(app.LastFrameTiming());
    if (shownFrame < 0 && frame > 1 && app.LastFrameTiming().wall > slowestBefore.wall) slowestBefore = app.LastFrameTiming();
    if (shownFrame < 0) {
      MissionBase* screen = MissionDirector::CurrentScreen();
      if (!screen || screen->GetView()->ActiveInHierarchy()) shownFrame = frame;
    }
    if (shownFrame >= 0 && frame == shownFrame + after) app.Quit();
    ++frame;
  }
  // After the loop: the last frame, then the report.
  void Report(const engine::App& app, double mainStart) {
    if (shownFrame < 0) return;
    frames.push_back(app.LastFrameTiming());
    const engine::App::FrameTiming& shown = frames.front();
    std::printf("examyear: first screen shown %.1f ms after main, at steady %lld ns\n",
                (shown.endSteady - mainStart) * 1000, static_cast<long long>(shown.endSteady * 1e9));
    std::printf("examyear: slowest frame between the first and it: %.2f ms main thread (%.2f ms cpu)\n", slowestBefore.wall * 1000,
                slowestBefore.cpu * 1000);
    for (size_t k = 0; k < frames.size(); ++k)
      std::printf("examyear: frame %zu after the first screen: %.2f ms main thread (%.2f ms cpu)%s\n", k,
                  frames[k].wall * 1000, frames[k].cpu * 1000, frames[k].presented ? "" : ", not presented");
  }
};
}  // namespace

int main(int argc, char** argv) {
  const double mainStart = SteadySeconds();
  engine::ApplyAllocatorSetting();
  // --check-content is the program's own; the rest are the app's.
  std::vector<char*> args;
  bool demo = false, gallery = false, game = false, untilFirstScreen = false;
  int framesAfter = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string_view(argv[i]) == "--exit-after-first-screen") {
      untilFirstScreen = true;
      continue;
    }
    if (i > 0 && std::string_view(argv[i]) == "--frames-after") {
      std::string_view v = i + 1 < argc ? argv[i + 1] : "";
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), framesAfter);
      if (ec != std::errc() || end != v.data() + v.size() || framesAfter < 0) {
        std::fprintf(stderr, "examyear: --frames-after needs a whole number of frames, 0 or more\n%s", kUsage);
        return 2;
      }
      ++i;
      continue;
    }
    if (i > 0 && std::string_view(argv[i]) == "--game") {
      game = true;
      continue;
    }
    if (i > 0 && std::string_view(argv[i]) == "--check-content") return RunContentCheckCommand();
    if (i > 0 && std::string_view(argv[i]) == "--demo") {
      demo = true;
      continue;
    }
    if (i > 0 && std::string_view(argv[i]) == "--gallery") {
      gallery = true;
      continue;
    }
    args.push_back(argv[i]);
  }
  engine::AppConfig config = engine::AppConfig::FromArgs(static_cast<int>(args.size()), args.data());
  if (!config.error.empty()) {
    std::fprintf(stderr, "examyear: %s\n%s", config.error.c_str(), kUsage);
    return 2;
  }
  // Headless, the program draws what its window would show, at the window's
  // size: a quarter of the design's pixels on the software renderer.
  config.headlessSize = {float(config.windowWidth), float(config.windowHeight)};
  if (config.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!config.headless) config.renderer = Settings::GetString(engine::RendererChoice::kSetting, "auto");
  engine::App app;
  if (!app.Init(config)) return 1;
  if (demo) {
    DemoScreen::Build(app.GetScene().Root());
  } else if (gallery) {
    EffectGallery::Build(app.GetScene().Root());
  } else if (!BootGame(app, [game] {
               if (game)
                 StartDefaultRun();
               else
                 MissionDirector::s()->Goto<Mission_Logo>();
             })) {
    std::fprintf(stderr, "examyear: start-up failed (see the error above)\n");
    return 1;
  }

  if (untilFirstScreen) {
    // The services run before the frame is drawn: the frame in which the
    // screen is first shown is drawn and presented (and framesAfter more),
    // then the loop ends.
    FirstScreenTimer timer;
    timer.after = framesAfter;
    app.AddFrameService("exit-after-first-screen", [&app, &timer] { timer.OnFrame(app); });
    const int code = app.Run();
    timer.Report(app, mainStart);
    return code;
  }
  if (!app.Headless() || config.exitAfterFirstFrame) return app.Run();

  // Headless: fixed 1/60 s frames, drawn only at the end, so a few seconds
  // of play take a moment rather than a software-rendered minute.
  const int frames = config.frameLimit > 0 ? config.frameLimit : 1;
  const float dt = 1.0f / 60.0f;
  for (int k = 0; k < frames && !app.QuitRequested(); ++k) app.Step(dt, k + 1 == frames);
  std::printf("examyear: headless, %d frames (%.2f s of game time)\n", frames, frames * dt);
  if (!config.screenshotPath.empty()) {
    if (!app.Screenshot(config.screenshotPath)) return 1;
    std::printf("examyear: screenshot of the last frame written to %s\n", config.screenshotPath.c_str());
  }
  return 0;
}
