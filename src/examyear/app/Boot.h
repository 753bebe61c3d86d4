#pragma once
// The one start-up. The game's parts (screens, windows, overlays, bars,
// their layouts) and the root's start-up steps are listed once, in
// Boot.cpp; the program (BootGame), the test worlds and the benchmarks all
// build from that list, choosing which steps run.
//
// Steps, in order: the project hierarchy ("Prefabs/Camera", the UI scaler
// fitted), the save folder, the data service (sixteen tables, the content
// check, the save file, an empty run state), audio, then the first screen.
// Worlds that must not touch a save file leave `save` off: the tables and
// the run state only.
// A table that is missing or broken stops start-up at the data step.
#include <functional>
#include <vector>

#include "examyear/core/GameManager.h"

namespace engine {
class App;
class View;
}  // namespace engine
class DebugConsole;

struct BootOptions {
  bool project = true;  // the layer hierarchy, the scaler fitted
  bool data = true;     // the data service: tables, content check, run state
  bool save = true;     // with data: the save folder and the save file
  bool audio = true;    // the audio service
  std::function<void()> openFirstScreen = nullptr;  // last, when every step ran
};

// Registers the layouts of every part of the game (again: replaces them).
void RegisterGameLayouts();
// The root's start-up steps for these options, in order.
std::vector<GameManager::StartupStep> GameStartupSteps(const BootOptions& options);
// Creates the root view "GameManager" under parent with its GameManager and
// runs the steps. Returns the root, or null when a step stopped start-up
// (the error is logged and kept in the root's StartupError()). The layouts
// must be registered first.
GameManager* CreateGameRoot(engine::View* parent, const BootOptions& options);
// The debug console on the root's view with the game's pages, its input
// seam, frame service and overlay on app, and the title's debug corner
// opening it. Inert (nothing hooked) unless the console switch is on.
DebugConsole* InstallDebugConsole(engine::App& app, GameManager& root);
// The program's start-up: every layout, the root under the app's scene with
// every step, the web requests pumped once a frame, and the debug console.
GameManager* BootGame(engine::App& app, std::function<void()> openFirstScreen);
