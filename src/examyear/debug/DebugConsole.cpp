/*
 * Runs the debug console: input toggles it, a frame service builds the selected page and an
 * overlay renders the result. Awake must come before Install, since it reads the switch that
 * decides whether anything is hooked. Each frame Draw opens an area on a sink and runs the page's
 * function, whose Label and Button calls land in that sink and wrap into columns. ImGui is created
 * only when the console is first shown.
 */
#include "examyear/debug/DebugConsole.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIScaler.h"
#include "engine/time/Time.h"
#include "examyear/data/Settings.h"
#include "examyear/debug/ConsoleSink.h"
#include "examyear/debug/ImGuiOverlay.h"

namespace {
DebugConsole* s_console = nullptr;
constexpr const char* kOverlay = "DebugConsole";

bool IsInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_MULTIGESTURE:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return true;
    default:
      return false;
  }
}
}  // namespace

DebugConsole* DebugConsole::s() { return s_console; }

DebugConsole::DebugConsole() = default;

DebugConsole::~DebugConsole() {
  // A newer console may have taken the pointer over; it must stay registered when an older one
  // goes.
  if (s_console == this) s_console = nullptr;
}

void DebugConsole::Awake() {
  s_console = this;
  isEditor = Settings::GetBool(EDITOR_SETTING, false);
}

void DebugConsole::OnDestroy() {
  // The hooks capture this, so they come off before the overlay they draw with is destroyed.
  if (m_input) engine::Input::RemoveHandler(m_input);
  m_input = 0;
  // m_app is compared before it is used, so an app that is no longer current is not touched.
  if (m_app && engine::App::Current() == m_app) {
    m_app->RemoveOverlay(kOverlay);
    m_app->RemoveFrameService(kOverlay);
  }
  m_app = nullptr;
  m_imgui.reset();
  if (s_console == this) s_console = nullptr;
}

void DebugConsole::Install(engine::App& app, std::string texts) {
  m_app = &app;
  m_texts = std::move(texts);
  // Without the switch nothing is hooked: the key reaches the game as any key.
  if (!isEditor) return;
  m_input = engine::Input::AddEventHandler([this](const SDL_Event& e) { return TakeEvent(e); }, INPUT_PRIORITY);
  app.AddFrameService(kOverlay, [this] { Frame(); });
  app.AddOverlay(kOverlay, [this](engine::Renderer&) {
    // Render runs apart from Frame, so it checks again: Frame may have closed the console or never
    // created m_imgui.
    if (IsDebugging && m_imgui) m_imgui->Render();
  }, 1000);
}

void DebugConsole::SetDebugging(bool state) {
  if (!isEditor) return;
  // Opening starts at the main page, whose key is empty; a repeated true on an open console keeps
  // the page.
  if (state && !IsDebugging) selected.clear();
  IsDebugging = state;
  engine::App::RequestFrame();
}

void DebugConsole::Toggle() {
  if (!isEditor) return;
  selected.clear();
  IsDebugging = !IsDebugging;
  engine::App::RequestFrame();
}

bool DebugConsole::TakeEvent(const SDL_Event& e) {
  if (!isEditor) return false;
  // Handled before the open check, so the key works on a closed console. Releases and repeats are
  // swallowed too but do not toggle, so holding the key flips the console once.
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_BACKQUOTE) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      Toggle();
      // SDL sends the typed character as a separate text event after the key press; the flag lets
      // the test below drop it, so it reaches neither the game nor ImGui.
      m_dropBackQuoteText = true;
    }
    return true;
  }
  if (e.type == SDL_TEXTINPUT && m_dropBackQuoteText && std::strcmp(e.text.text, "`") == 0) {
    m_dropBackQuoteText = false;
    return true;
  }
  if (!IsDebugging) return false;
  // ImGui sees window events too (focus); only input is taken from the game.
  if (m_imgui) m_imgui->Feed(e);
  return IsInput(e);
}

void DebugConsole::Frame() {
  if (!isEditor || !IsDebugging || !m_app) return;
  if (!m_imgui && !m_imguiFailed) {
    m_imgui = std::make_unique<ImGuiOverlay>(m_app->GetRenderer(), m_texts, FONT_SIZE);
    // A failed start is remembered, so opening the console again goes straight to the error below
    // without another attempt.
    m_imguiFailed = !m_imgui->Ready();
  }
  if (!m_imgui || !m_imgui->Ready()) {
    engine::Log::Error("[DebugConsole.Frame] ImGui could not start; the console closes.");
    // Closing here keeps the error from being logged on every frame.
    IsDebugging = false;
    return;
  }
  const engine::Vec2 screen = m_app->GetRenderer().Scaler().ScreenSize();
  const float scale = UnitPixels(screen);
  // Dividing by the scale gives the canvas in layout units: at scale 0.5 a 600 pixel high screen
  // is 1200 units high.
  const engine::Vec2 units{screen.x / scale, screen.y / scale};
  m_imgui->NewFrame(units, scale, engine::Time::UnscaledDeltaTime());
  Draw(*m_imgui, units);
  m_imgui->EndFrame();
}

float DebugConsole::UnitPixels(engine::Vec2 screen) {
  // The area's margins and padding, then a full column: 20 items and the 19 gaps between them.
  constexpr float column = 4 * PADDING + COLUMN_ITEMS * (BUTTON_HEIGHT + GAP) - GAP;
  // Written as a negation so that a NaN height is caught along with zero and negative ones.
  if (!(screen.y > 0)) return 1;
  // Shrinks to fit but never enlarges: a screen half as high as the column gives 0.5, one twice as
  // high gives 1.
  return std::min(1.0f, screen.y / column);
}

bool DebugConsole::Draw(ConsoleSink& sink, engine::Vec2 canvas) {
  if (!isEditor || !IsDebugging) return false;
  if (menus.empty()) {
    engine::Log::Warning("[DebugConsole.Draw] no page is registered; the console closes.");
    IsDebugging = false;
    return false;
  }
  auto page = menus.find(selected);
  if (page == menus.end()) {
    engine::Log::Warning("[DebugConsole.Draw] no page \"" + selected + "\"; the main page shows.");
    selected.clear();
    page = menus.find(selected);
    // Without a main page the first entry stands in; menus is known not to be empty here.
    if (page == menus.end()) page = menus.begin();
  }
  // The action may replace or remove its own entry (a page selecting another).
  const std::function<void()> action = page->second;
  count = 0;
  // A third of the width, but never narrower than an item and its margin
  // (a small window would lay the columns over each other).
  m_columnWidth = std::max((canvas.x - 2 * PADDING) / 3, BUTTON_WIDTH + PADDING);
  m_sink = &sink;
  sink.BeginArea(canvas.x, canvas.y, PADDING);
  sink.BeginColumn(m_columnWidth);
  if (action) action();
  sink.EndColumn();
  sink.EndArea();
  // Label and Button do nothing without a sink, so calls made after the pass are ignored.
  m_sink = nullptr;
  return true;
}

void DebugConsole::LineFeed() {
  // Runs before an item is added, so a full column is closed only when another item follows. With
  // 20 items to a column, the 21st arrives at count 20 and opens the second; a page of exactly 20
  // leaves no empty column behind.
  if (!m_sink || count <= 0 || count % COLUMN_ITEMS != 0) return;
  m_sink->EndColumn();
  m_sink->BeginColumn(m_columnWidth);
}

void DebugConsole::Label(std::string_view name, std::string_view value) {
  if (!m_sink) return;
  LineFeed();
  m_sink->Label(name, value, BUTTON_WIDTH, BUTTON_HEIGHT, GAP);
  ++count;
}

void DebugConsole::Button(std::string_view name, const std::function<void()>& callback) {
  if (!m_sink) return;
  LineFeed();
  const bool pressed = m_sink->Button(name, BUTTON_WIDTH, BUTTON_HEIGHT, GAP);
  // Counted before the callback runs, so an item the callback draws itself already finds the right
  // place in the column.
  ++count;
  if (pressed && callback) {
    callback();
    // The callback may have changed what the page shows, so another frame is asked for to draw it.
    engine::App::RequestFrame();
  }
}
