// The program: parses the command line, starts the app and boots the game,
// in a window or headless (--headless --frames N --screenshot PATH). The
// game starts at the logo screen (then the notice, the declaration, the
// title). --demo shows the engine's demo screen instead, --gallery the
// visual effects; --check-content
// checks the data tables and exits. --exit-after-first-screen runs on the
// real clock until the first frame that shows the first screen (past the
// screen move's cover), then exits: the cold-start benchmark times it.
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/platform/AllocatorSetting.h"
#include "engine/scene/Scene.h"
#include "examyear/app/Boot.h"
#include "examyear/run/ContentCheck.h"
#include "examyear/debug/DemoScreen.h"
#include "examyear/debug/EffectGallery.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/shell/MissionDirector.h"

namespace {
constexpr const char* kUsage =
    "usage: examyear [--headless] [--frames N] [--screenshot PATH] [--exit-after-first-frame]\n"
    "                [--exit-after-first-screen] [--demo] [--gallery] [--check-content] [--help]\n"
    "  --headless                  no window: draw into memory (also without a display)\n"
    "  --frames N                  stop after N frames (headless: N steps of 1/60 s)\n"
    "  --screenshot PATH           save the last frame as a PNG\n"
    "  --exit-after-first-frame    stop after the first frame\n"
    "  --exit-after-first-screen   stop once the first screen is shown\n"
    "  --demo                      the engine's demo screen instead of the game\n"
    "  --gallery                   the gallery of visual effects instead of the game\n"
    "  --check-content             check the data tables and exit\n"
    "  --help, -h                  this text\n";
}  // namespace

int main(int argc, char** argv) {
  engine::ApplyAllocatorSetting();
  // --check-content is the program's own; the rest are the app's.
  std::vector<char*> args;
  bool demo = false, gallery = false, untilFirstScreen = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string_view(argv[i]) == "--exit-after-first-screen") {
      untilFirstScreen = true;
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
  if (config.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  engine::App app;
  if (!app.Init(config)) return 1;
  if (demo) {
    DemoScreen::Build(app.GetScene().Root());
  } else if (gallery) {
    EffectGallery::Build(app.GetScene().Root());
  } else if (!BootGame(app, [] { MissionDirector::s()->Goto<Mission_Logo>(); })) {
    std::fprintf(stderr, "examyear: start-up failed (see the error above)\n");
    return 1;
  }

  if (untilFirstScreen) {
    // The services run before the frame is drawn: the frame in which the
    // screen is first shown is drawn and presented, then the loop ends.
    app.AddFrameService("exit-after-first-screen", [&app] {
      MissionBase* screen = MissionDirector::CurrentScreen();
      if (!screen || screen->GetView()->ActiveInHierarchy()) app.Quit();
    });
    return app.Run();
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
