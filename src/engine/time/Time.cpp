/*
 * Holds the game clock and the real clock as file-level state that Advance moves together once per
 * frame. The remaining Time functions read that state, set pause or scale for the next Advance, or
 * reset it all. RealClock turns SDL's performance counter into the step lengths such a clock
 * needs.
 */
#include "engine/time/Time.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {
double g_now = 0;
float g_delta = 0;
double g_realNow = 0;
float g_realDelta = 0;
uint64_t g_frames = 0;
bool g_paused = false;
float g_scale = 1;
}  // namespace

double Time::Now() { return g_now; }
float Time::DeltaTime() { return g_delta; }
double Time::UnscaledNow() { return g_realNow; }
float Time::UnscaledDeltaTime() { return g_realDelta; }
uint64_t Time::FrameCount() { return g_frames; }

void Time::Advance(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  g_realDelta = dt;
  g_realNow += dt;
  // With a scale of 2, a step of 0.02 s moves the game clock by 0.04 and the real one by 0.02.
  float game = g_paused ? 0.0f : dt * g_scale;
  if (!std::isfinite(game)) game = 0;  // a huge scale times a long step
  g_delta = game;
  g_now += game;
  ++g_frames;
}

void Time::SetPaused(bool paused) { g_paused = paused; }
bool Time::Paused() { return g_paused; }

bool Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("[Time.SetTimeScale] the time scale must be a finite number >= 0, not " + std::to_string(scale) +
               "; it stays " + std::to_string(g_scale) + ".");
    return false;
  }
  g_scale = scale;
  return true;
}
float Time::TimeScale() { return g_scale; }

void Time::Reset() {
  g_now = 0;
  g_delta = 0;
  g_realNow = 0;
  g_realDelta = 0;
  g_frames = 0;
  g_paused = false;
  g_scale = 1;
}

float RealClock::Tick() {
  uint64_t now = SDL_GetPerformanceCounter();
  if (!m_started) {
    m_started = true;
    m_last = now;
    return 0;
  }
  double seconds = double(now - m_last) / double(SDL_GetPerformanceFrequency());
  m_last = now;
  if (seconds < 0) seconds = 0;
  // With a 0.25 s limit and 2 s slept, a gap of 2.1 s counts in full and one of 5 s counts as
  // 2.25.
  const double cap = m_maxStep + m_slept;
  m_slept = 0;
  if (seconds > cap) seconds = cap;
  return float(seconds);
}

}  // namespace engine
