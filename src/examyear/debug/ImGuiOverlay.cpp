/*
 * Wraps one Dear ImGui context drawn through SDL's renderer and offers the console an area,
 * columns, labels and buttons. Feed keeps pointer state, which NewFrame hands to ImGui once per
 * frame; other events go to the SDL backend. A frame runs NewFrame, BeginArea, columns with their
 * items, EndArea and EndFrame, and Render then draws the result. ImGui's current context is
 * global, so the frame, font and event methods select their own, while the area and item calls
 * rely on NewFrame having done so.
 */
#include "examyear/debug/ImGuiOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/backends/imgui_impl_sdlrenderer.h>
#include <imgui/imgui.h>
#include <imgui/imgui_internal.h>  // ImTextCharFromUtf8

namespace {
// Goes up with each construction and is not lowered by the destructor, so it tells whether ImGui
// was ever initialised.
int s_created = 0;
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kRed = IM_COL32(255, 0, 0, 255);

// SDL can repeat a touch as a mouse event marked SDL_TOUCH_MOUSEID; leaving those out keeps one
// tap from counting twice. Reading e.button.which for motion works because both event structs have
// that field at the same place.
bool IsPointer(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      return e.button.which != SDL_TOUCH_MOUSEID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}
}  // namespace

struct ImGuiOverlay::State {
  ImGuiContext* context = nullptr;
  engine::Renderer* renderer = nullptr;
  bool sdlBackend = false;
  bool rendererBackend = false;
  std::string texts;
  float fontSize = 18;
  float scale = 1;  // window pixels per console unit, the atlas's too
  // ImGui keeps a pointer to the ranges, not a copy, so they must outlive the atlas build.
  ImVector<ImWchar> ranges;
  // ImGui reads -FLT_MAX as no mouse, so nothing is hovered before the first pointer event.
  ImVec2 mouse{-FLT_MAX, -FLT_MAX};
  bool down = false;
  bool pressed = false;  // went down since the last frame (a tap within one frame)
  bool drawn = false;    // a frame has ended since NewFrame
  int column = -1;
};

int ImGuiOverlay::Created() { return s_created; }

ImGuiOverlay::ImGuiOverlay(engine::Renderer& renderer, std::string_view texts, float fontSize) : m(std::make_unique<State>()) {
  m->renderer = &renderer;
  m->texts = std::string(texts);
  m->fontSize = fontSize;
  IMGUI_CHECKVERSION();
  m->context = ImGui::CreateContext();
  ++s_created;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written next to the program
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.WindowBorderSize = 0;
  style.ItemSpacing = ImVec2(0, 0);
  // Square frames without feathered edges: every box is one quad, which the
  // software renderer fills as a rectangle.
  style.FrameRounding = 0;
  style.AntiAliasedFill = false;
  style.AntiAliasedLines = false;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.08f, 0.08f, 0.10f, 0.82f);
  // The SDL backend is optional: without it pointers still arrive through Feed, but keys and text
  // do not. The renderer backend and the font are both needed for m_ready.
  if (SDL_Window* window = SDL_RenderGetWindow(renderer.Sdl())) m->sdlBackend = ImGui_ImplSDL2_InitForSDLRenderer(window);
  m->rendererBackend = ImGui_ImplSDLRenderer_Init(renderer.Sdl());
  m_ready = m->rendererBackend && BuildFont(1);
}

ImGuiOverlay::~ImGuiOverlay() {
  // The backends keep their data in the context, so they shut down before it is destroyed, and
  // only those that came up.
  ImGui::SetCurrentContext(m->context);
  if (m->rendererBackend) ImGui_ImplSDLRenderer_Shutdown();
  if (m->sdlBackend) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(m->context);
}

bool ImGuiOverlay::BuildFont(float scale) {
  ImGui::SetCurrentContext(m->context);
  ImGuiIO& io = ImGui::GetIO();
  m->scale = scale;
  // The old texture and glyphs go first, so a failure further down leaves no usable font; both
  // callers store the result in m_ready.
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  io.Fonts->Clear();
  std::optional<engine::FontFace> face = engine::Fonts::Face(false);
  if (!face) {
    engine::Log::Error("[ImGuiOverlay.BuildFont] no CJK face found; the console cannot show its labels.");
    return false;
  }
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  builder.AddText(m->texts.data(), m->texts.data() + m->texts.size());
  m->ranges.clear();
  builder.BuildRanges(&m->ranges);
  ImFontConfig config;
  // A font file can be a collection of several faces; the index picks the right one.
  config.FontNo = static_cast<int>(face->index);
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  if (!io.Fonts->AddFontFromFileTTF(face->path.c_str(), m->fontSize * scale, &config, m->ranges.Data)) {
    engine::Log::Error("[ImGuiOverlay.BuildFont] cannot read the face " + face->path + ".");
    return false;
  }
  // Glyphs are rasterised at window size and scaled back to console units. At scale 0.5 the 18
  // unit font is built at 9 pixels and shown at 9 * 2 = 18 units, which the framebuffer scale
  // turns into 9 pixels again.
  io.FontGlobalScale = 1 / scale;
  if (!ImGui_ImplSDLRenderer_CreateFontsTexture()) return false;
  // The atlas is on the renderer: the face's file data and the pixels can go.
  io.Fonts->ClearInputData();
  io.Fonts->ClearTexData();
  return true;
}

int ImGuiOverlay::MissingGlyphs(std::string_view text) const {
  ImGui::SetCurrentContext(m->context);
  ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
  // Counts occurrences, not distinct characters: one missing character used twice adds 2. With no
  // font at all, everything but spaces and newlines counts.
  int missing = 0;
  const char* s = text.data();
  const char* end = s + text.size();
  while (s < end) {
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, s, end);
    // Stops when decoding makes no progress, which would otherwise loop forever.
    if (n <= 0) break;
    s += n;
    if (c == ' ' || c == '\n') continue;
    if (!font || !font->FindGlyphNoFallback(static_cast<ImWchar>(c))) ++missing;
  }
  return missing;
}

void ImGuiOverlay::Feed(const SDL_Event& e) {
  ImGui::SetCurrentContext(m->context);
  if (IsPointer(e)) {
    if (std::optional<engine::Vec2> p = engine::Input::EventPosition(e)) {
      // Positions arrive in design coordinates and are kept in console units: window pixel 300 at
      // scale 0.5 becomes unit 600. An event without a position keeps the last one.
      const engine::Vec2 pixel = m->renderer->Scaler().DesignToWindow(*p);
      m->mouse = ImVec2(pixel.x / m->scale, pixel.y / m->scale);
    }
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) {
      m->down = true;
      m->pressed = true;
    } else if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP) {
      m->down = false;
    }
    return;
  }
  if (m->sdlBackend) ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiOverlay::NewFrame(engine::Vec2 units, float scale, float dt) {
  ImGui::SetCurrentContext(m->context);
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(scale > 0)) scale = 1;
  if (std::fabs(scale - m->scale) > 0.01f * scale) {
    // A pointer kept from before is in the old units.
    m->mouse = ImVec2(m->mouse.x * m->scale / scale, m->mouse.y * m->scale / scale);
    // BuildFont overwrites m->scale, so the pointer had to be converted before this call. Changes
    // within 1 percent skip the costly rebuild and keep the old scale.
    m_ready = BuildFont(scale);
  }
  ImGui_ImplSDLRenderer_NewFrame();
  if (m->sdlBackend) ImGui_ImplSDL2_NewFrame();
  // The SDL backend reads the window's size and the mouse in window points;
  // the console lives on the renderer's pixels, and pointers come from Feed
  // (touches and injected events included).
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(units.x, units.y);
  io.DisplayFramebufferScale = ImVec2(m->scale, m->scale);
  // ImGui requires a time step above zero, even when two frames share a timestamp.
  io.DeltaTime = std::max(dt, 1e-4f);
  io.MousePos = m->mouse;
  io.MouseDown[0] = m->down || m->pressed;
  // A tap whose press and release came within one frame is seen as held in
  // this one: the next frame (which no event may wake) sees the release.
  if (m->pressed && !m->down) engine::App::RequestFrame();
  // Cleared after use, so the latch covers one frame; a pointer still held stays down through
  // m->down.
  m->pressed = false;
  ImGui::NewFrame();
  // Keeps Render from drawing while the new frame is still being built.
  m->drawn = false;
}

void ImGuiOverlay::EndFrame() {
  ImGui::SetCurrentContext(m->context);
  ImGui::Render();
  m->drawn = true;
  ++m_frames;
}

void ImGuiOverlay::Render() {
  if (!m->drawn) return;
  ImGui::SetCurrentContext(m->context);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiOverlay::BeginArea(float width, float height, float padding) {
  // The padding counts twice, outside and inside the window: a width of 800 with padding 12 gives
  // a window of 776 and 752 for its content. The pushed style is popped in EndArea, so the two
  // calls must pair up.
  ImGui::SetNextWindowPos(ImVec2(padding, padding));
  ImGui::SetNextWindowSize(ImVec2(std::max(0.0f, width - 2 * padding), std::max(0.0f, height - 2 * padding)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(padding, padding));
  ImGui::Begin("##DebugConsole", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing);
  m->column = -1;
}

void ImGuiOverlay::EndArea() {
  ImGui::End();
  ImGui::PopStyleVar();
}

void ImGuiOverlay::BeginColumn(float width) {
  ++m->column;
  const ImVec2 pad = ImGui::GetStyle().WindowPadding;
  // Reads the padding pushed by BeginArea, so columns belong inside an area. With padding 12 and
  // width 204 the third column starts at 12 + 2 * 204 = 420, back at the top; the group makes
  // later items keep that x.
  ImGui::SetCursorPos(ImVec2(pad.x + static_cast<float>(m->column) * width, pad.y));
  ImGui::BeginGroup();
}

void ImGuiOverlay::EndColumn() { ImGui::EndGroup(); }

void ImGuiOverlay::Label(std::string_view name, std::string_view value, float width, float height, float gap) {
  // Taken before Dummy moves the cursor. Draw list calls take no layout space, so Dummy reserves
  // the box.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(width, height));
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddRectFilled(at, ImVec2(at.x + width, at.y + height), ImGui::GetColorU32(ImGuiCol_FrameBg),
                      ImGui::GetStyle().FrameRounding);
  const std::string head = std::string(name) + " (";
  const std::string val(value);
  const char* tail = ")";
  const float wHead = ImGui::CalcTextSize(head.c_str()).x, wVal = ImGui::CalcTextSize(val.c_str()).x;
  const float wTail = ImGui::CalcTextSize(tail).x;
  // The text is drawn in three pieces because it has two colours, and is centred by their summed
  // width: pieces of 60, 20 and 10 in a width of 180 start 45 in.
  float x = at.x + (width - (wHead + wVal + wTail)) / 2;
  const float y = at.y + (height - ImGui::GetFontSize()) / 2;
  list->AddText(ImVec2(x, y), kWhite, head.c_str());
  x += wHead;
  list->AddText(ImVec2(x, y), kRed, val.c_str());
  x += wVal;
  list->AddText(ImVec2(x, y), kWhite, tail);
  ImGui::Dummy(ImVec2(width, gap));
}

bool ImGuiOverlay::Button(std::string_view name, float width, float height, float gap) {
  const std::string label(name);
  // ImGui derives the button's identity from its label, so two equal names in one area would
  // clash. A press is reported on release, which is why NewFrame asks for another frame after a
  // quick tap.
  const bool pressed = ImGui::Button(label.c_str(), ImVec2(width, height));
  // Item spacing is 0 in the style, so the gap is an item of its own.
  ImGui::Dummy(ImVec2(width, gap));
  return pressed;
}
