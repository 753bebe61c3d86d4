#pragma once
// Which SDL renderer draws the window: SDL's OpenGL renderer with vsync, or
// SDL's software renderer drawing into the window's own framebuffer (an
// X11 shared-memory image: no GL context, no GL library loaded).
//
// Where OpenGL would itself rasterise on the CPU (Mesa's llvmpipe, softpipe
// or swrast) the software renderer draws the same frames in a third of the
// memory: Mesa's empty window alone is some 88 MB, most of it libLLVM's
// pages, and they stay mapped once loaded, so the choice is made before
// anything of OpenGL is loaded, from what the X server offers. Mesa renders
// on a GPU only through DRI (DRI3 or DRI2) and NVIDIA's driver through its
// own NV-GLX; an X server offering none of them leaves Mesa its software
// rasterisers (Xvfb, a plain VNC server, a VM without a GPU). Asking costs
// three round trips to the server (under 0.3 ms). Everywhere else the
// OpenGL renderer stays (docs/DECISIONS.md, "The window's renderer").
//
// The player can set it: EXAMYEAR_RENDERER in the environment, else the
// setting window_renderer, each "auto", "opengl" or "software".
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine {

enum class WindowRenderer { Auto, OpenGL, Software };

// What decides the automatic choice, gathered once the window exists.
struct DisplayFacts {
  bool x11 = false;                 // SDL's video driver is X11 (the server was asked)
  bool dri3 = false, dri2 = false;  // the server offers direct rendering
  bool nvGlx = false;               // NVIDIA's GLX, direct rendering without DRI
  bool mesaSoftware = false;        // Mesa's environment asks for its software rasteriser
};

namespace RendererChoice {

inline constexpr const char* kEnvironment = "EXAMYEAR_RENDERER";
inline constexpr std::string_view kSetting = "window_renderer";

// "auto", "opengl" or "software" (letter case ignored; "" is auto); nullopt
// for anything else.
std::optional<WindowRenderer> Parse(std::string_view text);
const char* Name(WindowRenderer renderer);

// What the player asked for: `environment` (EXAMYEAR_RENDERER) when set and
// not empty, else `setting`. A value that is none of the three is auto, and
// *warning then says which value, where it came from and what is allowed.
WindowRenderer Wanted(std::string_view setting, const char* environment, std::string* warning);

// Mesa's own switches for software rendering: LIBGL_ALWAYS_SOFTWARE set to
// anything but "", "0" or "false", or GALLIUM_DRIVER naming a CPU rasteriser.
bool MesaSoftware(const char* libglAlwaysSoftware, const char* galliumDriver);

// OpenGL or Software. An explicit wish is taken as it is. Auto draws in
// software only on X11 when Mesa is told to, or when the server offers
// neither DRI3, DRI2 nor NV-GLX; any other driver or server keeps OpenGL.
WindowRenderer Choose(WindowRenderer wanted, const DisplayFacts& facts);

// Whether an OpenGL renderer string (GL_RENDERER) names a CPU rasteriser.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// The facts for a window: SDL's video driver, the X server's extensions
// (through SDL's own connection and libX11, which SDL has loaded), Mesa's
// environment.
DisplayFacts Gather(SDL_Window* window);

}  // namespace RendererChoice
}  // namespace engine
