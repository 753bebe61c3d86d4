#pragma once
// App: the program's frame loop around one scene.
//
// One frame (Step), always in this order:
//   1. SDL events: quit and window-size changes handled here, then every
//      event goes to Input (its event handlers, then, unless one took it,
//      the scene and the key callbacks) and to the observers added with
//      AddEventHandler;
//   2. Time::Advance(dt) (dt is real time; the clock applies pause and scale);
//   3. Deferred::Update(), skipped while the clock is paused;
//   4. Scene::Update();
//   5. Tweens::Update(Time::DeltaTime()), skipped while paused;
//   6. frame services, in the order they were added (net, audio, ...);
//   7. Scene::LateUpdate();
//   8. Scene::FlushDestroyed(), then the pictures rasterised again since a
//      resize that are ready take their place (Assets::SwapRasterised);
//   9. when drawing: clear, draw the tree, draw the overlays, present.
// Run() draws only frames whose picture changed (StepIfChanged) and, between
// frames, sleeps until the next event or the next thing due (IdleTime).
// Headless (asked for, or no display): dummy SDL drivers and a software
// renderer into a surface of the design size; a window-size event (one a
// test pushes) redirects drawing to a target of the new size, as a resized
// window would. With a display: a resizable portrait window, shrunk to fit
// the display's usable area, drawn by the OpenGL renderer with vsync, or by
// the software renderer into the window's framebuffer where OpenGL would
// rasterise on the CPU anyway (RendererChoice; the player may set either).
//
// Screen size: the scaler fits the design into the screen (letterbox,
// UIScaler::SetFit) unless config.fit is off; on every size or display
// change it is fitted again and, when the scale changed, the pictures are
// rasterised again at it (Assets::RasteriseAgain: by the background workers,
// each picture keeping its old raster until its new one is ready; text follows by itself,
// fonts being per scale). The backdrop fills the screen under the tree each
// frame: the margins around a fitted design show it.
// Only one App lives at a time (App::Current()).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/RendererChoice.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Scene;
class Renderer;
class UIScaler;
class ManualClock;
class RealClock;

struct AppConfig {
  bool headless = false;
  int windowWidth = 540;
  int windowHeight = 960;
  Vec2 designSize{1080, 1920};
  // The headless surface's size; zero draws at the design size (tests and
  // screenshots compare at that size).
  Vec2 headlessSize{0, 0};
  float match = 0.5f;          // the UI scaler's authored match factor
  bool fit = true;             // keep the design whole, centred (UIScaler::SetFit)
  bool manualClock = false;    // Run() takes time from ManualClock()
  std::string screenshotPath;  // saved after the last frame Run() draws
  int frameLimit = 0;          // Run() stops after this many frames (0 = none)
  bool exitAfterFirstFrame = false;
  bool help = false;           // --help (or -h): the program prints its usage and exits
  // The window's renderer as the settings file asks: "auto" (or ""),
  // "opengl" or "software"; EXAMYEAR_RENDERER overrides it (RendererChoice).
  std::string renderer;

  std::string title = "Exam Year";
  // Why FromArgs refused an argument ("" when all were understood).
  std::string error;

  // --headless, --frames N, --screenshot PATH, --exit-after-first-frame, --help.
  static AppConfig FromArgs(int argc, char** argv);
};

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Starts SDL, SDL_image and SDL_ttf, the renderer and an empty scene.
  // False (error logged) when anything fails or another App is running.
  bool Init(const AppConfig& config);
  static App* Current();

  const AppConfig& Config() const { return m_config; }
  bool Headless() const { return m_headless; }
  // The renderer the window draws with (OpenGL or Software; Auto headless).
  WindowRenderer WindowRendererUsed() const { return m_windowRenderer; }
  Scene& GetScene() { return *m_scene; }
  Renderer& GetRenderer() { return *m_renderer; }
  UIScaler& Scaler();
  // The clock Run() uses when config.manualClock is set.
  ManualClock& GetManualClock() { return *m_manual; }

  // Called once per frame at step 6, in the order added; a service added
  // under an existing name replaces it.
  void AddFrameService(std::string name, std::function<void()> fn);
  void RemoveFrameService(const std::string& name);
  // Called for every SDL event at step 1, after Input, in the order added
  // (Input is already fed: do not add Input::HandleEvent here). Observers
  // see every event, taken by an input event handler or not; to take input
  // before the scene, use Input::AddEventHandler.
  void AddEventHandler(std::function<void(const SDL_Event&)> fn);

  // The overlay pass: drawn after the scene tree, over all of it, before the
  // frame is shown, and in Screenshot and Capture too. Lower order first
  // (drawn under higher ones); equal orders in the order added. Adding under
  // an existing name replaces its drawing and order. An overlay added while
  // the pass runs is drawn from the next frame; one removed is not drawn.
  void AddOverlay(std::string name, std::function<void(Renderer&)> draw, int order = 0);
  void RemoveOverlay(const std::string& name);
  // Drawn first every frame, over the whole screen (screen pixels), under
  // the tree; none by default (the clear colour shows).
  void SetBackdrop(std::function<void(Renderer&)> draw) { m_backdrop = std::move(draw); }

  void Step(float dt, bool draw);
  // One frame whose drawing is recorded first and presented only when it
  // differs from the last frame presented, or when the window asked for a
  // redraw (exposed, resized, shown, restored). True when it presented.
  bool StepIfChanged(float dt);
  // Real seconds the loop may sleep before the next frame must run: 0 while
  // something moves (a tween, a frame asked for, a redraw owed), the time to
  // the next deferred wait (at most 0.1 s while a condition waits to be
  // asked), infinity when nothing is due (paused counts no deferred waits or
  // tweens). Events wake the loop whatever this says.
  double IdleTime() const;
  // Asked from code that changes the picture on its own from its Update (a
  // spinner, a countdown, a blinking caret, particles): the next frame runs
  // without sleeping. Nothing without a current app.
  static void RequestFrame();
  // Frames on the real (or manual) clock until quit, the frame limit or the
  // first frame (exitAfterFirstFrame). Returns the process exit code.
  int Run();
  void Quit() { m_quit = true; }
  bool QuitRequested() const { return m_quit; }
  uint64_t FramesDrawn() const { return m_framesDrawn; }
  // The last frame Run() stepped, timed on the main thread from the start
  // of its step to the end of its uploads (the sleep after it not counted).
  struct FrameTiming {
    double endSteady = 0;  // seconds on the steady clock (CLOCK_MONOTONIC) at its end
    double wall = 0;       // seconds it took
    double cpu = 0;        // CPU seconds the main thread spent in it
    bool presented = false;
  };
  const FrameTiming& LastFrameTiming() const { return m_lastFrame; }
  // Gives memory the frames freed back: pictures no view holds beyond their
  // budget, then the allocator's free pages. Run calls it when it rests.
  void ReleaseMemory();

  // Draws the current tree and saves it as a PNG (RGBA). False, logged, on failure.
  bool Screenshot(const std::string& path);
  // Draws the current tree and returns it as an RGBA32 surface (caller frees).
  SDL_Surface* Capture();

 private:
  void Shutdown();
  void HandleEvent(const SDL_Event& e);
  void SyncScreenSize();
  void ResizeHeadless(int width, int height);
  SDL_Renderer* CreateWindowRenderer();
  void Draw();
  void Update(float dt);
  void Rest(RealClock& clock, uint64_t frameStart);
  void DrawAheadBetweenFrames(uint64_t frameStart);

  AppConfig m_config;
  bool m_initialised = false;
  bool m_headless = false;
  WindowRenderer m_windowRenderer = WindowRenderer::Auto;
  bool m_framebufferHint = false;  // SDL_FRAMEBUFFER_ACCELERATION set for the software window
  bool m_quit = false;
  bool m_redraw = true;           // the window needs a frame, changed or not
  bool m_frameRequested = false;  // RequestFrame since the frame began
  uint64_t m_framesDrawn = 0;
  uint64_t m_steps = 0;
  FrameTiming m_lastFrame;
  uint64_t m_trimmedAt = 0;   // the tree's structure version at the last picture trim
  uint64_t m_releasedAt = ~uint64_t(0);  // frames drawn at the last ReleaseMemory
  uint64_t m_releasedTime = 0;
  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;
  SDL_Texture* m_headlessTarget = nullptr;  // a resized headless screen
  std::function<void(Renderer&)> m_backdrop;
  std::unique_ptr<Renderer> m_renderer;
  std::unique_ptr<Scene> m_scene;
  std::unique_ptr<ManualClock> m_manual;
  struct Service {
    std::string name;
    std::function<void()> fn;
  };
  std::vector<Service> m_services;
  std::vector<std::function<void(const SDL_Event&)>> m_eventHandlers;
  struct Overlay {
    std::string name;
    int order = 0;
    uint64_t added = 0;  // keeps equal orders in the order added
    std::function<void(Renderer&)> draw;
  };
  std::vector<Overlay> m_overlays;  // in drawing order
  uint64_t m_overlaysAdded = 0;
};

}  // namespace engine
