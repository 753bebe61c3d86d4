#pragma once
// The building blocks of the standard windows, overlays and bars: palette,
// placement helpers, panels, labels and buttons drawn from the UI kit in
// resources/Textures/UI, the sound calls the windows make, and the one call
// that registers every standard layout.
//
// Layout functions build at the design size (1080 x 1920); an element's top
// view stretches over its layer. Everything is in design units, y up.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/TextLayout.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace ShellKit {

// [SECTION] Palette (docs/ART.md)
inline constexpr engine::Color Ink = engine::Color::FromRGB(0x2B3A55);
inline constexpr engine::Color InkSoft = engine::Color::FromRGB(0x44577A);
inline constexpr engine::Color Slate = engine::Color::FromRGB(0x8A94A6);
inline constexpr engine::Color Mist = engine::Color::FromRGB(0xC9D3E3);
inline constexpr engine::Color Paper = engine::Color::FromRGB(0xFFF8EC);
inline constexpr engine::Color Sand = engine::Color::FromRGB(0xFFE3B8);
inline constexpr engine::Color Sunrise = engine::Color::FromRGB(0xFF8A4C);
inline constexpr engine::Color Gold = engine::Color::FromRGB(0xFFC857);
inline constexpr engine::Color White = engine::Color::White();

// [SECTION] Placement
// A child stretched over its parent.
engine::View* Stretch(engine::View* parent, std::string name);
// A child of fixed size whose anchor and pivot are `anchor` (fractions of the
// parent), moved by `position`.
engine::View* Place(engine::View* parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                    engine::Vec2 position = {0, 0});

// [SECTION] Pictures and text
// An image of a UI texture ("Textures/UI/panel"); catches no touch.
engine::Image* AddImage(engine::View* view, std::string_view texture);
// A 9-slice image; border as the art guide lists it (left, top, right, bottom).
engine::Image* AddSliced(engine::View* view, std::string_view texture, float left, float top, float right,
                         float bottom);
// A plain-colour image (a touch catcher when raycast is set).
engine::Image* AddColor(engine::View* view, engine::Color color, bool raycast);
engine::Label* AddLabel(engine::View* view, std::string_view text, float fontSize, engine::Color color,
                        engine::TextAlign alignment = engine::TextAlign::MiddleCenter, bool bold = false);

// [SECTION] Buttons
enum class ButtonStyle { Primary, Secondary, Ad };
struct KitButton {
  engine::View* view = nullptr;
  engine::Button* button = nullptr;
  engine::Label* label = nullptr;
};
// A pill button of the kit with a white label (moved up over the pill's lip);
// it presses in with the standard feedback and click sound (ButtonInteractive).
KitButton AddButton(engine::View* parent, std::string name, ButtonStyle style, engine::Vec2 anchor,
                    engine::Vec2 size, engine::Vec2 position, std::string_view text);
// A round icon button (the close X, the sound icon, ...), native 96 x 96.
KitButton AddIconButton(engine::View* parent, std::string name, std::string_view texture, engine::Vec2 anchor,
                        engine::Vec2 size, engine::Vec2 position);
// A click handler that reaches the element through a weak handle, so a
// handler never outlives the component it calls.
template <class T>
std::function<void()> Call(T* element, void (T::*method)()) {
  engine::Handle<T> h = element;
  return [h, method] {
    if (T* t = h.Get()) (t->*method)();
  };
}

// [SECTION] Window frame
// The common frame of a window: a top view over the layer, the blank
// full-window background that catches taps (Blank), and the content that
// the open and close animations move (Content) holding a panel of `size`
// at the centre (Panel).
struct WindowFrame {
  std::unique_ptr<engine::View> root;
  engine::View* blank = nullptr;
  engine::View* content = nullptr;
  engine::View* panel = nullptr;
};
WindowFrame BuildWindowFrame(std::string name, engine::Vec2 panelSize, engine::Vec2 panelPosition = {0, 0});

// [SECTION] Registration
// Registers the layouts of every standard window, overlay and bar under
// their resource paths. Safe to call more than once.
void RegisterStandardElements();

}  // namespace ShellKit

// The sounds the windows play and the master sound switch they toggle.
// Until the audio service is present these go through functions the audio
// module (or a test) replaces; the defaults write the request to the debug
// log and keep the switch in memory.
namespace ShellAudio {
struct Hooks {
  std::function<void(std::string_view key)> playSound;
  std::function<bool()> getActive;
  std::function<void(bool)> setActive;
};
// The functions in use; assign to replace them.
Hooks& Current();
// Restores the defaults (tests).
void ResetHooks();
void PlaySound(std::string_view key);
bool Active();
void SetActive(bool active);
}  // namespace ShellAudio
