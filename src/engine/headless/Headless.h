#pragma once
// Running without a display: SDL's dummy video and audio drivers and a
// software renderer that draws into a surface, so every frame can be read
// back and saved.
struct SDL_Renderer;
struct SDL_Surface;

namespace engine::headless {

// True when asked for, when EXAMYEAR_HEADLESS=1, when SDL_VIDEODRIVER is
// "dummy", or when no X11 or Wayland display is there.
bool Wanted(bool forced);
// Points SDL at the dummy video driver, and the dummy audio driver unless
// another one is set. Call before SDL's video is initialised.
void UseDummyDrivers();

// A surface of the given size and a software renderer on it. The surface is
// ARGB8888, the format SDL's software blitters and text rendering share, so
// blending textures onto it takes their fast paths (about twice as fast as
// RGBA8888); frames read back are converted to RGBA.
// Both null (error logged) on failure; the caller frees the surface after
// the renderer.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};
Target CreateTarget(int width, int height);

}  // namespace engine::headless
