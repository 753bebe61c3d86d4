#pragma once
// DebugConsole: the developer's on-screen console for editing the run while
// playing. One instance, reachable as s(): a component of the root view,
// so it goes with the tree (before the renderer); DOG is its static front
// and GameDebug registers the game's pages.
//
// - Pages: `menus` maps a page key to the action that draws the page; the
//   page shown is `selected` ("" is the main page). A page action draws its
//   items with Label and Button, which LineFeed lays out in columns of
//   COLUMN_ITEMS.
// - Opening: the back-quote key going down (repeats ignored) toggles the
//   console onto the main page; DOG::IsDebug(bool) opens or closes it (the
//   title's debug corner opens it on the main page, "关闭" closes it). Both
//   only with the console switch `isEditor` set (the settings file's
//   EDITOR_SETTING, on in the debug and sanitizer builds): without it the
//   key and the title's corner do nothing and ImGui is never initialised.
// - While open the console takes every pointer, key and text event at the
//   input seam (nothing reaches the game) and hands them to ImGui. It never
//   touches the project's no-touch cover: a cover the game raised (a move,
//   a pick, an ad request) stays exactly as the game left it.
// - While closed no ImGui frame is built. Open, the frame is built in the
//   console's frame service (step 6 of the frame, so a press edits the run
//   before the frame is drawn) and drawn in the overlay pass over
//   everything.
// - A `selected` that names no page falls back to the main page; with no
//   page at all the console closes (a console showing nothing must not
//   swallow every touch).
// - Sizes are window pixels (UnitPixels: fewer on a screen too short for a
//   full column); a column is never narrower than an item and its padding.
// - The back-quote's own text event is dropped, so a focused text input
//   never receives the "`" that toggled the console.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class App;
}
class ConsoleSink;
class ImGuiOverlay;
union SDL_Event;

class DebugConsole : public engine::Component {
 public:
  static constexpr float PADDING = 12;
  static constexpr float BUTTON_WIDTH = 180;
  static constexpr float BUTTON_HEIGHT = 36;
  static constexpr float FONT_SIZE = 18;
  static constexpr float GAP = 20;
  static constexpr int COLUMN_ITEMS = 20;
  static constexpr int INPUT_PRIORITY = 1000;
  static constexpr std::string_view EDITOR_SETTING = "console_is_editor";

  // The console made last; null when there is none.
  static DebugConsole* s();

  DebugConsole();
  ~DebugConsole() override;

  std::map<std::string, std::function<void()>, std::less<>> menus;
  // The console switch, read from Settings' EDITOR_SETTING on Awake.
  bool isEditor = false;
  std::string selected;
  bool IsDebugging = false;
  int count = 0;

  // The input seam, the frame service and the overlay on `app`; `texts`
  // are the texts the pages show (for the font's glyphs).
  void Install(engine::App& app, std::string texts);
  // Opens (true) or closes; nothing without the console switch.
  void SetDebugging(bool state);
  // The back-quote: onto the main page, open <-> closed.
  void Toggle();

  // Window pixels per console unit on a screen of that many pixels: 1, or
  // less on a screen too short for a full column of items.
  static float UnitPixels(engine::Vec2 screen);
  // One drawing pass into sink over a screen of that size (console units);
  // false when
  // nothing was drawn (closed, no switch, no page). Presses run their
  // callbacks during the pass.
  bool Draw(ConsoleSink& sink, engine::Vec2 canvas);
  // Items of the current pass (page actions call these).
  void LineFeed();
  void Label(std::string_view name, std::string_view value);
  void Button(std::string_view name, const std::function<void()>& callback);

  // The ImGui layer (null until the first opening).
  ImGuiOverlay* Overlay() const { return m_imgui.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool TakeEvent(const SDL_Event& e);
  void Frame();

  engine::App* m_app = nullptr;
  std::string m_texts;
  std::unique_ptr<ImGuiOverlay> m_imgui;
  ConsoleSink* m_sink = nullptr;
  float m_columnWidth = 0;
  int m_input = 0;
  bool m_dropBackQuoteText = false;
  bool m_imguiFailed = false;
};
