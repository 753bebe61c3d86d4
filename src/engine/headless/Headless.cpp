/*
 * Decides from the environment whether to run without a display, and sets up SDL for that: dummy
 * drivers through environment variables, then a software renderer drawing into a surface.
 */
#include "engine/headless/Headless.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/log/Log.h"

namespace engine::headless {

bool Wanted(bool forced) {
  if (forced) return true;
  const char* flag = std::getenv("EXAMYEAR_HEADLESS");
  if (flag && std::string_view(flag) == "1") return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string_view(driver) == "dummy") return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return !(x11 && *x11) && !(wayland && *wayland);
}

void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The last argument 0 keeps a value already set; the video line above overwrites it.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

Target CreateTarget(int width, int height) {
  Target t;
  t.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!t.surface) {
    Log::Error(std::string("[Headless.CreateTarget] surface: ") + SDL_GetError());
    return {};
  }
  t.renderer = SDL_CreateSoftwareRenderer(t.surface);
  if (!t.renderer) {
    Log::Error(std::string("[Headless.CreateTarget] renderer: ") + SDL_GetError());
    // The caller gets an empty Target and so could not free the surface itself.
    SDL_FreeSurface(t.surface);
    return {};
  }
  return t;
}

}  // namespace engine::headless
