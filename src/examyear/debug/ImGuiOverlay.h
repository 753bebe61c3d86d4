#pragma once
// ImGuiOverlay: the console's Dear ImGui layer. It owns the ImGui context,
// the font atlas (the system CJK face, with exactly the glyphs of the
// console's texts besides ASCII), the SDL platform backend for keys and text
// when there is a window, and the renderer backend that draws through the
// engine's Renderer (debug/imgui_impl_sdlrenderer.cpp). As a ConsoleSink it
// lays the console's area, columns, labels and buttons out as ImGui items.
//
// Sizes are console units of `scale` window pixels (NewFrame): ImGui's
// display is the screen (the margins of a fitted design included). The
// atlas is rasterised at the font size times that scale and drawn back at
// 1 / scale, so the text is sharp at any scale. Pointer events come in as
// design points (Input::EventPosition) and go back to pixels through the UI
// scaler.
//
// Made on the console's first opening only: a build whose console switch is
// off never makes one (Created() stays 0).
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "examyear/debug/ConsoleSink.h"

union SDL_Event;
struct ImGuiContext;
namespace engine {
class Renderer;
}

class ImGuiOverlay : public ConsoleSink {
 public:
  // texts: every text the console may show (its glyphs go into the atlas);
  // fontSize in design units.
  ImGuiOverlay(engine::Renderer& renderer, std::string_view texts, float fontSize);
  ~ImGuiOverlay() override;
  ImGuiOverlay(const ImGuiOverlay&) = delete;
  ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

  // ImGui contexts made in this process.
  static int Created();
  // The context, the font and both backends are up.
  bool Ready() const { return m_ready; }
  // Code points of `text` that the atlas lacks (none: no missing-glyph boxes).
  int MissingGlyphs(std::string_view text) const;

  // An input event while the console is open: pointers as design points,
  // keys, text and the wheel through the SDL backend.
  void Feed(const SDL_Event& e);
  // Starts a frame over a screen of `units` console units, each `scale`
  // window pixels, dt real seconds after the last.
  void NewFrame(engine::Vec2 units, float scale, float dt);
  // Ends it (the draw data is kept for Render).
  void EndFrame();
  // Frames ended so far.
  int Frames() const { return m_frames; }
  // Draws the last frame ended, through the engine's renderer.
  void Render();

  void BeginArea(float width, float height, float padding) override;
  void EndArea() override;
  void BeginColumn(float width) override;
  void EndColumn() override;
  void Label(std::string_view name, std::string_view value, float width, float height, float gap) override;
  bool Button(std::string_view name, float width, float height, float gap) override;

 private:
  bool BuildFont(float scale);

  struct State;
  std::unique_ptr<State> m;
  bool m_ready = false;
  int m_frames = 0;
};
