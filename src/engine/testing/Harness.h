#pragma once
// Harness: the whole engine booted headless on the manual clock, for scene
// and end-to-end tests. Drive it the way a player would:
//   engine::testing::Harness h;
//   ASSERT_TRUE(h.Boot());
//   BuildMyScreen(h.Root());
//   h.Advance(0.5f);                            // frames of 1/60 s, not drawn
//   ASSERT_TRUE(h.Tap("Screen/OkButton")) << h.LastError();
//   EXPECT_TRUE(h.Log().Contains("..."));
//   h.Screenshot("my_screen");                  // <test output>/my_screen.png
// - Boot resets the clock, deferred calls and tweens, so each test starts
//   from time 0; the log capture lives from construction to destruction.
// - Tap presses at the centre of a view, steps a frame, releases and steps
//   another (so press feedback sees a frame between). It fails (false, with
//   LastError() saying why, also logged) when the view is missing, inactive
//   in the hierarchy, or covered there by another touch target, instead of
//   tapping whatever happens to lie on top.
// - Only one Harness (one App) may live at a time.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace engine::testing {

// The tests' output folder: the environment's EXAMYEAR_TEST_OUTPUT when set
// (a test process names a folder of its own), else EXAMYEAR_TEST_OUTPUT_DIR in
// test programs.
inline std::string DefaultOutputDir() {
  if (const char* env = std::getenv("EXAMYEAR_TEST_OUTPUT"); env && *env) return env;
#ifdef EXAMYEAR_TEST_OUTPUT_DIR
  return EXAMYEAR_TEST_OUTPUT_DIR;
#else
  return "test-output";
#endif
}

// Queues the event a window sends when its size changes; the app's next
// step takes it (a headless app then draws into a target of that size).
void PushWindowSize(int width, int height);

class Harness {
 public:
  explicit Harness(std::string outputDir = DefaultOutputDir());
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Starts the App headless on the manual clock (config's other fields are
  // kept: design size, match). False when the App cannot start.
  bool Boot(AppConfig config = {});
  // The same in a window of the config's size when a display is there (the
  // memory benchmark measures what a window costs); headless without one.
  bool BootWindowed(AppConfig config);
  bool Booted() const { return m_app != nullptr; }
  App& GetApp() { return *m_app; }
  Scene& GetScene() { return m_app->GetScene(); }
  View* Root() { return m_app->GetScene().Root(); }

  // Steps frames of frameStep seconds (the last one shorter) until seconds
  // have passed, without drawing. Advance(0) runs one frame of 0 s.
  void Advance(float seconds, float frameStep = 1.0f / 60.0f);
  // One frame.
  void Step(float dt = 1.0f / 60.0f, bool draw = false);

  // A view by its path from the root ("Screen/Panel/Button"); nullptr when missing.
  View* FindView(std::string_view path) const;
  // The first / every component of a type on active views (or all views).
  template <class T>
  T* Find(bool includeInactive = false) const {
    return m_app->GetScene().Root()->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    return m_app->GetScene().Root()->GetComponentsInChildren<T>(includeInactive);
  }

  // Down, a frame, up, a frame at the view's centre. See the header notes.
  bool Tap(std::string_view path);
  bool Tap(View* view);
  // The same at a design-space point, whatever lies there.
  void TapAt(Vec2 designPoint);
  const std::string& LastError() const { return m_lastError; }

  Log::Capture& Log() { return *m_log; }

  // Draws the current frame and saves it as <output>/<name>.png; returns
  // the file's path, or "" on failure (logged).
  std::string Screenshot(std::string_view name);
  const std::string& OutputDir() const { return m_outputDir; }

 private:
  bool Fail(std::string message);
  std::string m_outputDir;
  std::unique_ptr<Log::Capture> m_log;
  std::unique_ptr<App> m_app;
  std::string m_lastError;
};

}  // namespace engine::testing
