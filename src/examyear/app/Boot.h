#pragma once
// Boot: wires every subsystem's start-up step into GameManager and creates
// the root, the way the program starts (and the game-level tests too).
//
// - The shell's project step builds "Prefabs/Camera" and fits the scaler.
// - Every registered element layout (shell kit, screens) is registered.
// - The audio service is initialised; web requests are pumped each frame.
// - openFirstScreen runs last, when start-up succeeded.
#include <functional>

namespace engine {
class App;
}
class GameManager;

// Registers every element layout of the game with the resource store.
void RegisterGameLayouts();

// Creates the root view "GameManager" under the app's scene and its
// GameManager component, running start-up. Returns the root, or null when
// start-up failed (the error is logged and kept in StartupError()).
GameManager* BootGame(engine::App& app, std::function<void()> openFirstScreen);
