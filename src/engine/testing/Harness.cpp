/*
 * Boots an App on the manual clock and plays frames and pointer input into it from test code. Boot
 * or BootWindowed must succeed before anything that steps, finds or taps, since those go straight
 * through m_app. Taps inject input events and then step frames, so the app handles them in its own
 * loop. Failures share one path that stores the message, logs it and yields false.
 */
#include "engine/testing/Harness.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

void PushWindowSize(int width, int height) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = width;
  e.window.data2 = height;
  SDL_PushEvent(&e);
}

Harness::Harness(std::string outputDir)
    : m_outputDir(std::move(outputDir)), m_log(std::make_unique<Log::Capture>()) {}

Harness::~Harness() {
  // m_log is a member, so it outlives this body and still captures what the shutdown logs.
  m_app.reset();  // the app resets the input as it shuts down
  Tweens::Clear();
  Deferred::Clear();
}

bool Harness::Boot(AppConfig config) {
  config.headless = true;
  return BootWindowed(config);
}

bool Harness::BootWindowed(AppConfig config) {
  if (m_app) return Fail("[Harness.Boot] already booted");
  config.manualClock = true;
  // Cleared before Init, so tweens and calls that Init itself makes survive.
  Tweens::Clear();
  Deferred::Clear();
  auto app = std::make_unique<App>();
  if (!app->Init(config)) return Fail("[Harness.Boot] the app did not start");
  Time::Reset();
  // Stored only on success: after a failed Init, Booted() stays false and Boot may be tried again.
  m_app = std::move(app);
  return true;
}

void Harness::Step(float dt, bool draw) { m_app->Step(dt, draw); }

void Harness::Advance(float seconds, float frameStep) {
  if (!(frameStep > 0)) frameStep = 1.0f / 60.0f;
  if (!(seconds > 0)) {
    Step(0);
    return;
  }
  // Whole steps, the last one taking the remainder (tolerant of float noise).
  const int full = static_cast<int>(std::floor(seconds / frameStep + 1e-4f));
  // For 0.04 s at 1/60 s: two full steps, then a rest of about 0.0067 s as a third. The rest can
  // be a hair below zero when the tolerance rounded up; no step is made then.
  float rest = seconds - static_cast<float>(full) * frameStep;
  for (int k = 0; k < full; ++k) Step(frameStep);
  if (rest > frameStep * 1e-3f) Step(rest);
}

View* Harness::FindView(std::string_view path) const {
  View* root = m_app->GetScene().Root();
  if (View* v = root->Find(path)) return v;
  // Also accept a path that starts with the root's own name.
  std::string prefix = root->Name() + "/";
  if (path.substr(0, prefix.size()) == prefix) return root->Find(path.substr(prefix.size()));
  return path == root->Name() ? root : nullptr;
}

bool Harness::Tap(std::string_view path) {
  View* v = FindView(path);
  if (!v) return Fail("[Harness.Tap] no view at \"" + std::string(path) + "\"");
  return Tap(v);
}

bool Harness::Tap(View* view) {
  if (!view) return Fail("[Harness.Tap] null view");
  if (!view->ActiveInHierarchy()) return Fail("[Harness.Tap] \"" + view->Path() + "\" is not active");
  Vec3 c[4];
  view->WorldCorners(c);
  Vec2 centre = (c[0].XY() + c[2].XY()) * 0.5f;
  View* hit = Input::Raycast(centre);
  if (!hit) return Fail("[Harness.Tap] nothing catches touches at the centre of \"" + view->Path() + "\"");
  // A hit on a descendant counts, such as a label inside the tapped button.
  if (hit != view && !hit->IsDescendantOf(view))
    return Fail("[Harness.Tap] \"" + view->Path() + "\" is covered by \"" + hit->Path() + "\"");
  TapAt(centre);
  return true;
}

void Harness::TapAt(Vec2 p) {
  Input::InjectPointerMove(p);
  Input::InjectPointerDown(p);
  Step();
  Input::InjectPointerUp(p);
  Step();
}

// A later success does not clear the stored message.
bool Harness::Fail(std::string message) {
  m_lastError = std::move(message);
  Log::Error(m_lastError);
  return false;
}

std::string Harness::Screenshot(std::string_view name) {
  std::error_code ec;
  // With ec, a filesystem error does not throw; the save below decides the result.
  std::filesystem::create_directories(m_outputDir, ec);
  std::string path = m_outputDir + "/" + std::string(name) + ".png";
  if (!m_app->Screenshot(path)) {
    Fail("[Harness.Screenshot] could not save " + path);
    return "";
  }
  return path;
}

}  // namespace engine::testing
