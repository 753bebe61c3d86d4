#include "engine/app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/headless/Headless.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/DrawAhead.h"
#include "engine/platform/AllocatorSetting.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/time/Deferred.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {
App* g_current = nullptr;
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
// Between frames, pictures the workers made are uploaded for this long at
// most (one at least), so a screen behind a cover is ready when it shows.
constexpr double kUploadSeconds = 0.004;
constexpr double kConditionPoll = 0.1;  // real seconds between frames asking conditions at rest
// Drawing ahead (a screen behind a cover) takes what is left of a 60 Hz
// frame, within these bounds (one Graphic at least).
constexpr double kFramePeriod = 1.0 / 60.0;
constexpr double kDrawAheadMin = 0.002, kDrawAheadMax = 0.008;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

// [SECTION] AppConfig

AppConfig AppConfig::FromArgs(int argc, char** argv) {
  AppConfig c;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--exit-after-first-frame") {
      c.exitAfterFirstFrame = true;
    } else if (a == "--frames" || a == "--screenshot") {
      if (i + 1 >= argc) {
        c.error = std::string(a) + " needs a value";
        break;
      }
      std::string_view v = argv[++i];
      if (a == "--screenshot") {
        c.screenshotPath = std::string(v);
        continue;
      }
      int n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || end != v.data() + v.size() || n <= 0) {
        c.error = "--frames needs a positive whole number, not \"" + std::string(v) + "\"";
        break;
      }
      c.frameLimit = n;
    } else {
      c.error = "unknown argument \"" + std::string(a) + "\"";
      break;
    }
  }
  return c;
}

// [SECTION] Life

App::App() = default;
App::~App() { Shutdown(); }

App* App::Current() { return g_current; }
UIScaler& App::Scaler() { return UIScaler::Main(); }

bool App::Init(const AppConfig& config) {
  if (g_current) {
    Log::Error("[App.Init] another app is running");
    return false;
  }
  m_config = config;
  m_headless = headless::Wanted(config.headless);
  if (m_headless) headless::UseDummyDrivers();
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("[App.Init] SDL: ") + SDL_GetError());
    return false;
  }
  g_current = this;
  m_initialised = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning(std::string("[App.Init] SDL_image PNG: ") + IMG_GetError());
  if (TTF_Init() != 0) {
    Log::Error(std::string("[App.Init] SDL_ttf: ") + TTF_GetError());
    Shutdown();
    return false;
  }

  SDL_Renderer* sdl = nullptr;
  if (m_headless) {
    const Vec2 size = config.headlessSize.x > 0 && config.headlessSize.y > 0 ? config.headlessSize : config.designSize;
    headless::Target t = headless::CreateTarget(int(size.x), int(size.y));
    m_surface = t.surface;
    sdl = t.renderer;
  } else {
    // A window taller or wider than the display's usable area shrinks to
    // fit it, keeping its shape.
    int ww = config.windowWidth, wh = config.windowHeight;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 && ww > 0 && wh > 0) {
      const double k = std::min({1.0, 0.95 * usable.w / ww, 0.95 * usable.h / wh});
      ww = std::max(1, int(ww * k));
      wh = std::max(1, int(wh * k));
    }
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
      Log::Error(std::string("[App.Init] window: ") + SDL_GetError());
    } else {
      sdl = CreateWindowRenderer();
    }
  }
  if (!sdl) {
    Shutdown();
    return false;
  }
  m_renderer = std::make_unique<Renderer>(sdl);
  // The software renderer draws into the headless surface or the window's
  // own surface; its still layer takes that format.
  if (m_surface) {
    m_renderer->SetScreenFormat(m_surface->format->format);
  } else if (m_renderer->PartialRedraw()) {
    if (SDL_Surface* ws = SDL_GetWindowSurface(m_window)) m_renderer->SetScreenFormat(ws->format->format);
  }
  UIScaler& sc = UIScaler::Main();
  sc.SetDesignSize(config.designSize);
  sc.SetMatch(config.match);
  sc.SetFit(config.fit);
  m_scene = std::make_unique<Scene>(config.designSize);
  SyncScreenSize();
  m_manual = std::make_unique<ManualClock>();
  Time::Reset();
  Input::Reset();
  Input::SetRoot(m_scene->Root());
  m_quit = false;
  m_redraw = true;
  m_frameRequested = false;
  m_framesDrawn = 0;
  m_steps = 0;
  m_lastFrame = {};
  return true;
}

// The window's renderer (engine/platform/RendererChoice.h). The software
// one draws into the window's own framebuffer: with SDL's framebuffer
// acceleration off, SDL neither makes the window an OpenGL one nor loads GL.
SDL_Renderer* App::CreateWindowRenderer() {
  std::string warning;
  const WindowRenderer wanted =
      RendererChoice::Wanted(m_config.renderer, std::getenv(RendererChoice::kEnvironment), &warning);
  if (!warning.empty()) Log::Warning("[App.Init] " + warning);
  m_windowRenderer = RendererChoice::Choose(wanted, RendererChoice::Gather(m_window));
  SDL_Renderer* sdl = nullptr;
  if (m_windowRenderer == WindowRenderer::Software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_framebufferHint = true;
    sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
      Log::Warning(std::string("[App.Init] the software renderer in the window: ") + SDL_GetError() + "; trying OpenGL");
      SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
      m_framebufferHint = false;
    }
  }
  if (!sdl) {
    m_windowRenderer = WindowRenderer::OpenGL;
    sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Chosen automatically, an OpenGL that rasterises on the CPU (a server
    // with DRI, a driver without a GPU behind it) is worth a line: the
    // software renderer would draw the same in less memory.
    if (sdl && wanted == WindowRenderer::Auto) {
      using GetString = const unsigned char* (*)(unsigned);
      auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
      if (name && RendererChoice::IsSoftwareRasteriser(reinterpret_cast<const char*>(name)))
        Log::Info(std::string("[App.Init] OpenGL here rasterises on the CPU (") + reinterpret_cast<const char*>(name) +
                  "); the setting " + std::string(RendererChoice::kSetting) + " or " + RendererChoice::kEnvironment +
                  " set to software draws the same in less memory");
    }
  }
  if (!sdl) {
    m_windowRenderer = WindowRenderer::Software;
    sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl) {
    Log::Error(std::string("[App.Init] renderer: ") + SDL_GetError());
    return nullptr;
  }
  // What was made, whatever SDL's own hints (SDL_RENDER_DRIVER) did to the wish.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl, &info) == 0)
    m_windowRenderer = (info.flags & SDL_RENDERER_SOFTWARE) ? WindowRenderer::Software : WindowRenderer::OpenGL;
  return sdl;
}

void App::Shutdown() {
  if (!m_initialised) return;
  Log::Flush();
  // A device opening in the background is taken over before SDL goes.
  Audio::FinishOpening();
  // The tree first (its hooks may still use everything else), then what
  // holds textures and fonts, then the renderer and SDL.
  m_scene.reset();
  Scene::FlushDestroyed();
  Input::Reset();
  Deferred::Clear();
  Tweens::Clear();
  DrawAhead::Clear();
  m_services.clear();
  m_eventHandlers.clear();
  m_overlays.clear();
  Texture::StopBackgroundWork();
  Fonts::Clear();
  Assets::ClearCache();
  if (m_headlessTarget) SDL_DestroyTexture(m_headlessTarget);
  m_headlessTarget = nullptr;
  m_backdrop = nullptr;
  m_renderer.reset();
  if (m_surface) SDL_FreeSurface(m_surface);
  m_surface = nullptr;
  if (m_window) SDL_DestroyWindow(m_window);
  m_window = nullptr;
  // The next app chooses afresh.
  if (m_framebufferHint) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  m_framebufferHint = false;
  m_windowRenderer = WindowRenderer::Auto;
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  SDL_QuitSubSystem(kSubsystems);
  m_initialised = false;
  if (g_current == this) g_current = nullptr;
}

// [SECTION] Frame

void App::AddFrameService(std::string name, std::function<void()> fn) {
  for (auto& s : m_services)
    if (s.name == name) {
      s.fn = std::move(fn);
      return;
    }
  m_services.push_back({std::move(name), std::move(fn)});
}

void App::RemoveFrameService(const std::string& name) {
  std::erase_if(m_services, [&](const Service& s) { return s.name == name; });
}

void App::AddEventHandler(std::function<void(const SDL_Event&)> fn) { m_eventHandlers.push_back(std::move(fn)); }

void App::AddOverlay(std::string name, std::function<void(Renderer&)> draw, int order) {
  Overlay o{std::move(name), order, m_overlaysAdded++, std::move(draw)};
  auto same = std::find_if(m_overlays.begin(), m_overlays.end(), [&](const Overlay& x) { return x.name == o.name; });
  if (same != m_overlays.end()) {
    o.added = same->added;
    m_overlays.erase(same);
  }
  auto before = [](const Overlay& a, const Overlay& b) { return a.order != b.order ? a.order < b.order : a.added < b.added; };
  m_overlays.insert(std::upper_bound(m_overlays.begin(), m_overlays.end(), o, before), std::move(o));
}

void App::RemoveOverlay(const std::string& name) {
  std::erase_if(m_overlays, [&](const Overlay& o) { return o.name == name; });
}

void App::SyncScreenSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_renderer->Sdl(), &w, &h) != 0) return;
  UIScaler& sc = UIScaler::Main();
  const float before = sc.PixelsPerUnit();
  sc.SetScreenSize(w, h);
  m_scene->SetCanvasSize(sc.CanvasSize());
  // Caches sized to the screen: pictures no view holds up to three screens
  // of pixels, text lines up to two.
  const size_t screenBytes = size_t(std::max(w, 1)) * size_t(std::max(h, 1)) * 4;
  Assets::SetUnheldBudget(3 * screenBytes);
  TextCache::SetByteBudget(2 * screenBytes);
  if (sc.PixelsPerUnit() != before) Assets::RasteriseAgain();
}

void App::ResizeHeadless(int width, int height) {
  if (width <= 0 || height <= 0 || !m_surface) return;
  SDL_Renderer* sdl = m_renderer->Sdl();
  SDL_SetRenderTarget(sdl, nullptr);
  if (m_headlessTarget) SDL_DestroyTexture(m_headlessTarget);
  m_headlessTarget = nullptr;
  if (width == m_surface->w && height == m_surface->h) return;
  m_headlessTarget = SDL_CreateTexture(sdl, m_surface->format->format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!m_headlessTarget || SDL_SetRenderTarget(sdl, m_headlessTarget) != 0) {
    std::string why = "[App.Resize] no headless screen of ";
    why += std::to_string(width) + " x " + std::to_string(height) + ": " + SDL_GetError();
    Log::Error(why);
    if (m_headlessTarget) SDL_DestroyTexture(m_headlessTarget);
    m_headlessTarget = nullptr;
  }
}

void App::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) m_quit = true;
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
    if (m_headless && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ResizeHeadless(e.window.data1, e.window.data2);
    SyncScreenSize();
  }
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        m_redraw = true;
        break;
      default:
        break;
    }
  }
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) m_redraw = true;
  Input::HandleEvent(e);
  // Index loop: a handler may add another.
  for (size_t i = 0; i < m_eventHandlers.size(); ++i) m_eventHandlers[i](e);
}

void App::Step(float dt, bool draw) {
  if (!m_initialised) return;
  const Log::Fold frameLines;  // a line repeated in the frame prints once, counted
  const uint64_t start = SDL_GetPerformanceCounter();
  Update(dt);
  if (draw) {
    Draw();
    m_renderer->Present();
    m_renderer->ForgetRecording();
    m_redraw = false;
    ++m_framesDrawn;
  }
  Texture::UploadReady(kUploadSeconds);
  DrawAheadBetweenFrames(start);
}

bool App::StepIfChanged(float dt) {
  if (!m_initialised) return false;
  const Log::Fold frameLines;
  const uint64_t start = SDL_GetPerformanceCounter();
  Update(dt);
  m_renderer->BeginRecording();
  Draw();
  const bool presented = m_renderer->EndRecording() || m_redraw;
  if (presented) {
    m_renderer->Replay(m_redraw);
    m_redraw = false;
    m_renderer->Present();
    ++m_framesDrawn;
  }
  Texture::UploadReady(kUploadSeconds);
  DrawAheadBetweenFrames(start);
  return presented;
}

// A screen queued behind a cover is drawn ahead in what is left of the
// frame; never in the first frame, which shows as soon as it can. On the
// manual clock (tests) it runs to its end at once, so what a test sees does
// not hang on the machine's speed.
void App::DrawAheadBetweenFrames(uint64_t frameStart) {
  if (m_steps++ == 0) return;
  if (!DrawAhead::Pending()) return;
  m_renderer->WarmUp();
  if (m_config.manualClock) {
    DrawAhead::Run(std::numeric_limits<double>::infinity());
    return;
  }
  const double elapsed = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
  DrawAhead::Run(std::clamp(kFramePeriod - elapsed - kDrawAheadMin, kDrawAheadMin, kDrawAheadMax));
}

void App::RequestFrame() {
  if (g_current) g_current->m_frameRequested = true;
}

double App::IdleTime() const {
  if (!m_initialised || m_quit || m_frameRequested || m_redraw) return 0;
  // A screen to draw ahead before its cover lifts (finite work).
  if (DrawAhead::Pending()) return 0;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // Pictures being drawn again after a resize are looked for as conditions are.
  const bool rasterising = Assets::Rasterising() > 0;
  if (Time::Paused()) return rasterising ? kConditionPoll : kNever;
  if (Tweens::Moving()) return 0;
  const double due = Deferred::NextDue();
  if (due <= 0) return 0;
  const float scale = Time::TimeScale();
  const double idle = scale > 0 ? due / scale : kNever;
  // A condition waits on something outside the frame (a window closing, an
  // ad loading): what changes it by a tap, a tween or a wait runs frames
  // anyway; on its own it is asked ten times a second at rest.
  return Deferred::Polling() || rasterising ? std::min(idle, kConditionPoll) : idle;
}

void App::Update(float dt) {
  m_frameRequested = false;
  // Once a frame is shown, pictures made but not drawn yet are rasterised
  // in the background (the first frame never waits for that).
  if (m_framesDrawn > 0) Texture::StartBackgroundWork();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  Time::Advance(dt);
  // Read once: a pause asked for during this frame starts with the next.
  const bool paused = Time::Paused();
  if (!paused) Deferred::Update();
  m_scene->Update();
  if (!paused) Tweens::Update(Time::DeltaTime());
  for (size_t i = 0; i < m_services.size(); ++i) {
    auto fn = m_services[i].fn;  // a service may remove itself
    if (fn) fn();
  }
  m_scene->LateUpdate();
  Scene::FlushDestroyed();
  // Views gone may leave pictures no one holds: keep those within budget.
  if (View::StructureVersion() != m_trimmedAt) {
    m_trimmedAt = View::StructureVersion();
    Assets::TrimPictures();
  }
  // Pictures drawn again after a resize take their place once ready.
  if (const size_t waiting = Assets::Rasterising())
    if (Assets::SwapRasterised(false) < waiting) m_redraw = true;
}

void App::Draw() {
  m_renderer->Clear();
  if (m_backdrop) m_backdrop(*m_renderer);
  m_renderer->DrawTree(m_scene->Root());
  if (m_overlays.empty()) return;
  // The pass is fixed when it starts, but an overlay may add, replace or
  // remove overlays (itself included): each is looked up again before it
  // draws, so a removed one (whose owner may be gone) is skipped.
  std::vector<uint64_t> pass;
  pass.reserve(m_overlays.size());
  for (const Overlay& o : m_overlays) pass.push_back(o.added);
  for (uint64_t key : pass) {
    auto it = std::find_if(m_overlays.begin(), m_overlays.end(), [key](const Overlay& o) { return o.added == key; });
    if (it == m_overlays.end() || !it->draw) continue;
    auto draw = it->draw;  // the list may change under the call
    draw(*m_renderer);
  }
}

int App::Run() {
  if (!m_initialised) return 1;
  RealClock real;
  Clock& clock = m_config.manualClock ? static_cast<Clock&>(*m_manual) : real;
  int frames = 0;
  while (!m_quit) {
    const uint64_t start = SDL_GetPerformanceCounter();
    const double wall0 = SteadySeconds(), cpu0 = ThreadCpuSeconds();
    const uint64_t drawn = m_framesDrawn;
    // The manual clock (tests, replays) draws every frame it steps.
    if (m_config.manualClock)
      Step(clock.Tick(), true);
    else
      StepIfChanged(clock.Tick());
    m_lastFrame.endSteady = SteadySeconds();
    m_lastFrame.wall = m_lastFrame.endSteady - wall0;
    m_lastFrame.cpu = ThreadCpuSeconds() - cpu0;
    m_lastFrame.presented = m_framesDrawn != drawn;
    ++frames;
    if (m_config.exitAfterFirstFrame || (m_config.frameLimit > 0 && frames >= m_config.frameLimit)) break;
    if (!m_config.manualClock) Rest(real, start);
  }
  if (!m_config.screenshotPath.empty() && !Screenshot(m_config.screenshotPath)) return 1;
  return 0;
}

void App::ReleaseMemory() {
  m_releasedAt = m_framesDrawn;
  m_releasedTime = SDL_GetPerformanceCounter();
  Assets::TrimPictures();
  TrimAllocator();
}

// Between frames: at most 60 frames a second, and while nothing moves as
// long as IdleTime allows, woken early by any event. A wait never passes
// kLongestRest: a safety net for Update code that changes the picture
// without asking for frames (it then moves at 2 frames a second, not never).
void App::Rest(RealClock& clock, uint64_t frameStart) {
  constexpr double kLongestRest = 0.5;
  const double freq = double(SDL_GetPerformanceFrequency());
  const double elapsed = double(SDL_GetPerformanceCounter() - frameStart) / freq;
  double wait = std::max(IdleTime(), kFramePeriod - elapsed);
  wait = std::min(wait, kLongestRest);
  // Memory freed by the frames before goes back to the system when the loop
  // rests, or every 5 s on a screen that never rests (under a millisecond).
  if (m_framesDrawn != m_releasedAt &&
      (wait >= kConditionPoll || double(SDL_GetPerformanceCounter() - m_releasedTime) / freq >= 5.0)) {
    ReleaseMemory();
    wait -= double(SDL_GetPerformanceCounter() - frameStart) / freq - elapsed;
  }
  if (wait <= 0.0005) return;
  const int ms = int(std::ceil(wait * 1000));
  const uint64_t before = SDL_GetPerformanceCounter();
  // The dummy driver (headless) cannot wait for events; nothing comes anyway.
  if (m_headless)
    SDL_Delay(Uint32(ms));
  else
    SDL_WaitEventTimeout(nullptr, ms);
  clock.Slept(double(SDL_GetPerformanceCounter() - before) / freq);
}

// [SECTION] Screenshots

SDL_Surface* App::Capture() {
  if (!m_initialised) return nullptr;
  Assets::SwapRasterised(true);
  Draw();
  return m_renderer->ReadPixels();
}

bool App::Screenshot(const std::string& path) {
  SDL_Surface* s = Capture();
  if (!s) {
    Log::Error("[App.Screenshot] cannot read the frame for \"" + path + "\"");
    return false;
  }
  // The frame is what a screen shows, which has no transparency: blending
  // translucent views rounds the target's alpha below 255 in places.
  for (int y = 0; y < s->h; ++y) {
    Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) row[x * 4 + 3] = 255;  // RGBA32: alpha is the fourth byte
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log::Error("[App.Screenshot] cannot write \"" + path + "\": " + IMG_GetError());
  return ok;
}

}  // namespace engine
