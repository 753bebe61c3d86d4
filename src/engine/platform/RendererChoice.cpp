/*
 * Settles whether the window is drawn through OpenGL or in software. Wanted turns the player's
 * text into a wish, Gather collects facts about the display and the environment, and Choose
 * combines the two without asking the system anything itself. A display that cannot be queried
 * leaves its facts false, which leads Choose to OpenGL under Auto. IsSoftwareRasteriser stands
 * apart from that path and judges a renderer string by its text.
 */
#include "engine/platform/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/platform/SharedLibrary.h"

namespace engine::RendererChoice {
namespace {

std::string Lower(std::string_view text) {
  std::string s(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

std::optional<WindowRenderer> Parse(std::string_view text) {
  const std::string s = Lower(text);
  if (s.empty() || s == "auto") return WindowRenderer::Auto;
  if (s == "opengl") return WindowRenderer::OpenGL;
  if (s == "software") return WindowRenderer::Software;
  return std::nullopt;
}

const char* Name(WindowRenderer renderer) {
  switch (renderer) {
    case WindowRenderer::OpenGL:
      return "opengl";
    case WindowRenderer::Software:
      return "software";
    case WindowRenderer::Auto:
      break;
  }
  return "auto";
}

WindowRenderer Wanted(std::string_view setting, const char* environment, std::string* warning) {
  // A filled environment variable wins even when its value is invalid: the result is then Auto,
  // and the setting is not tried.
  const bool fromEnvironment = environment && *environment;
  const std::string_view text = fromEnvironment ? std::string_view(environment) : setting;
  if (std::optional<WindowRenderer> r = Parse(text)) return *r;
  if (warning) {
    std::string w = fromEnvironment ? std::string(kEnvironment) : "the setting " + std::string(kSetting);
    w += " is \"";
    w += text;
    w += "\", which is none of auto, opengl, software: choosing automatically";
    *warning = std::move(w);
  }
  return WindowRenderer::Auto;
}

bool MesaSoftware(const char* libglAlwaysSoftware, const char* galliumDriver) {
  if (libglAlwaysSoftware && *libglAlwaysSoftware) {
    const std::string v = Lower(libglAlwaysSoftware);
    // "0" or "false" does not end the matter: the driver name is still checked, so "0" together
    // with "llvmpipe" gives true.
    if (v != "0" && v != "false") return true;
  }
  if (galliumDriver) {
    const std::string v = Lower(galliumDriver);
    if (v == "llvmpipe" || v == "softpipe" || v == "swrast") return true;
  }
  return false;
}

WindowRenderer Choose(WindowRenderer wanted, const DisplayFacts& facts) {
  if (wanted != WindowRenderer::Auto) return wanted;
  // Only X11 has a native framebuffer this path is built on and a server to ask.
  if (!facts.x11) return WindowRenderer::OpenGL;
  if (facts.mesaSoftware) return WindowRenderer::Software;
  const bool direct = facts.dri3 || facts.dri2 || facts.nvGlx;
  return direct ? WindowRenderer::OpenGL : WindowRenderer::Software;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  const std::string r = Lower(glRenderer);
  // Mesa: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"
  // (swrast); Windows' "GDI Generic", its WARP adapter "Microsoft Basic Render
  // Driver" (also behind Mesa's d3d12 on WSL); Apple's "Apple Software Renderer".
  constexpr std::array<std::string_view, 7> kSoftware = {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                         "gdi generic", "basic render driver", "software renderer"};
  // The names match anywhere in the string and must be written in lower case, because r has been
  // lowered.
  return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view s) { return Contains(r, s); });
}

DisplayFacts Gather(SDL_Window* window) {
  DisplayFacts facts;
  facts.mesaSoftware = MesaSoftware(std::getenv("LIBGL_ALWAYS_SOFTWARE"), std::getenv("GALLIUM_DRIVER"));
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in beforehand, or it fails.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return facts;
  // SDL has libX11 loaded for its X11 driver; this only finds it again.
  static SharedLibrary x11({"libX11.so.6", "libX11.so"}, "[RendererChoice]", "libX11");
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  static QueryExtension query = nullptr;
  // Runs once, after x11 and query above it are initialised. A failure is kept too, so later calls
  // return early without trying again.
  static const bool resolved = [] {
    x11.Get(query, "XQueryExtension");
    return x11.Complete();
  }();
  if (!resolved) return facts;
  Display* display = info.info.x11.display;
  auto offers = [&](const char* name) {
    int opcode = 0, event = 0, error = 0;
    return query(display, name, &opcode, &event, &error) != 0;
  };
  // Set only once the server can really be asked, so that three false answers below mean no direct
  // rendering rather than an unknown display.
  facts.x11 = true;
  facts.dri3 = offers("DRI3");
  facts.dri2 = offers("DRI2");
  facts.nvGlx = offers("NV-GLX");
#else
  (void)window;
#endif
  return facts;
}

}  // namespace engine::RendererChoice
