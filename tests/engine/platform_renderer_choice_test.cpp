#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/headless/Headless.h"
#include "engine/log/Log.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;
namespace RC = engine::RendererChoice;

namespace {
constexpr WindowRenderer Auto = WindowRenderer::Auto, GL = WindowRenderer::OpenGL, Soft = WindowRenderer::Software;

DisplayFacts X11(bool dri3, bool dri2, bool nvGlx, bool mesaSoftware = false) {
  DisplayFacts f;
  f.x11 = true;
  f.dri3 = dri3;
  f.dri2 = dri2;
  f.nvGlx = nvGlx;
  f.mesaSoftware = mesaSoftware;
  return f;
}
}  // namespace

// Software only where the server offers no direct rendering or Mesa is told
// to rasterise on the CPU; an explicit wish always wins; off X11 auto keeps
// OpenGL (no server to ask, no native framebuffer to rely on).
TEST(RendererChoice, AutoDrawsInSoftwareOnlyWithoutDirectRendering) {
  DisplayFacts wayland;
  wayland.mesaSoftware = true;
  struct Case {
    const char* what;
    WindowRenderer wanted;
    DisplayFacts facts;
    WindowRenderer expected;
  };
  const std::vector<Case> cases = {
      {"Xvfb, VNC: no DRI, no NV-GLX", Auto, X11(false, false, false), Soft},
      {"a GPU through DRI3", Auto, X11(true, false, false), GL},
      {"an older server with DRI2 only", Auto, X11(false, true, false), GL},
      {"NVIDIA's driver: NV-GLX, no DRI", Auto, X11(false, false, true), GL},
      {"DRI3 but LIBGL_ALWAYS_SOFTWARE", Auto, X11(true, true, false, true), Soft},
      {"not X11 (Wayland, KMS)", Auto, DisplayFacts{}, GL},
      {"not X11, Mesa told software", Auto, wayland, GL},
      {"opengl asked on Xvfb", GL, X11(false, false, false), GL},
      {"software asked beside a GPU", Soft, X11(true, true, false), Soft},
      {"software asked off X11", Soft, DisplayFacts{}, Soft},
  };
  for (const Case& c : cases) EXPECT_EQ(RC::Choose(c.wanted, c.facts), c.expected) << c.what;
}

TEST(RendererChoice, TheWishComesFromTheEnvironmentElseTheSettingAndBadValuesMeanAuto) {
  struct Case {
    const char* setting;
    const char* environment;
    WindowRenderer expected;
    const char* warningNames;  // nullptr: no warning
  };
  const std::vector<Case> cases = {
      {"auto", nullptr, Auto, nullptr},
      {"", nullptr, Auto, nullptr},
      {"software", nullptr, Soft, nullptr},
      {"OpenGL", nullptr, GL, nullptr},
      {"opengl", "software", Soft, nullptr},  // the environment wins
      {"software", "", Soft, nullptr},        // an empty variable is unset
      {"vulkan", nullptr, Auto, "the setting window_renderer is \"vulkan\""},
      {"software", "gl", Auto, "EXAMYEAR_RENDERER is \"gl\""},  // a bad override is not the setting either
      {" software", nullptr, Auto, "\" software\""},
  };
  for (const Case& c : cases) {
    std::string warning;
    EXPECT_EQ(RC::Wanted(c.setting, c.environment, &warning), c.expected) << c.setting << " / " << (c.environment ? c.environment : "unset");
    if (!c.warningNames) {
      EXPECT_EQ(warning, "") << c.setting;
    } else {
      EXPECT_NE(warning.find(c.warningNames), std::string::npos) << warning;
      EXPECT_NE(warning.find("auto, opengl, software"), std::string::npos) << warning;
    }
  }
}

TEST(RendererChoice, CpuRasterisersAreKnownByTheirNames) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast",
                           "GDI Generic", "D3D12 (Microsoft Basic Render Driver)", "Apple Software Renderer"})
    EXPECT_TRUE(RC::IsSoftwareRasteriser(name)) << name;
  for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
                           "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl (Intel)", "SVGA3D; build: RELEASE;", "Apple M1", ""})
    EXPECT_FALSE(RC::IsSoftwareRasteriser(name)) << name;
  // Mesa's own switches.
  EXPECT_TRUE(RC::MesaSoftware("1", nullptr));
  EXPECT_TRUE(RC::MesaSoftware("true", nullptr));
  EXPECT_TRUE(RC::MesaSoftware(nullptr, "llvmpipe"));
  EXPECT_TRUE(RC::MesaSoftware("0", "softpipe"));
  EXPECT_FALSE(RC::MesaSoftware(nullptr, nullptr));
  EXPECT_FALSE(RC::MesaSoftware("0", nullptr));
  EXPECT_FALSE(RC::MesaSoftware("false", ""));
  EXPECT_FALSE(RC::MesaSoftware("", "radeonsi"));
}

// Without X11 nothing is asked of a server: a dummy-driver window and no
// window at all give facts that keep OpenGL.
TEST(RendererChoice, ADummyDriverWindowHasNoServerToAsk) {
  headless::UseDummyDrivers();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 54, 96, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  const DisplayFacts facts = RC::Gather(window);
  EXPECT_FALSE(facts.x11);
  EXPECT_FALSE(facts.dri3 || facts.dri2 || facts.nvGlx);
  EXPECT_EQ(RC::Choose(Auto, facts), GL);
  EXPECT_FALSE(RC::Gather(nullptr).x11);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Headless keeps its own software renderer into a surface whatever the
// player asked for the window, and says nothing about it.
TEST(RendererChoice, HeadlessIgnoresTheWindowsRendererWish) {
  ASSERT_EQ(setenv(RC::kEnvironment, "bogus", 1), 0);
  AppConfig config;
  config.headless = true;
  config.renderer = "nonsense";
  config.designSize = {40, 40};
  Log::Capture capture;
  {
    App app;
    ASSERT_TRUE(app.Init(config));
    EXPECT_EQ(app.WindowRendererUsed(), Auto);
    EXPECT_TRUE(app.GetRenderer().PartialRedraw());  // the software renderer
    app.Step(1.0f / 60, true);
    SDL_Surface* shot = app.Capture();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 40);
    SDL_FreeSurface(shot);
  }
  unsetenv(RC::kEnvironment);
  EXPECT_FALSE(capture.Contains(RC::kEnvironment));
  EXPECT_FALSE(capture.Contains("window_renderer"));
}
