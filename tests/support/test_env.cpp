// Every test program runs headless: SDL's dummy video and audio drivers,
// whichever runner starts it. Set before main, so SDL never sees a display.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("EXAMYEAR_HEADLESS", "1", 0);
  }
} g_headlessEnvironment;
}  // namespace
