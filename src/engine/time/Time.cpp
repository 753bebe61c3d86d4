#include "engine/time/Time.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {
double g_now = 0;
float g_delta = 0;
uint64_t g_frames = 0;
}  // namespace

double Time::Now() { return g_now; }
float Time::DeltaTime() { return g_delta; }
uint64_t Time::FrameCount() { return g_frames; }

void Time::Advance(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  g_delta = dt;
  g_now += dt;
  ++g_frames;
}

void Time::Reset() {
  g_now = 0;
  g_delta = 0;
  g_frames = 0;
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
  if (seconds > m_maxStep) seconds = m_maxStep;
  return float(seconds);
}

}  // namespace engine
