#pragma once
// ShellKit: the building blocks of the standard windows, overlays and bars:
// placement helpers, panels, labels and buttons drawn from the UI kit in
// resources/Textures/UI, the window frame, the one builder of message-style
// windows, and the one call that registers every standard layout. Colours
// come from Palette, font sizes from TypeScale (examyear/ui/).
//
// Layout functions build at the design size (1080 x 1920); an element's top
// view stretches over its layer. Everything is in design units, y up.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/View.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/TextLayout.h"
#include "examyear/ui/TypeScale.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace ShellKit {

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
KitButton AddButton(engine::View* parent, std::string name, ButtonStyle style, engine::Vec2 anchor, engine::Vec2 size,
                    engine::Vec2 position, std::string_view text);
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

// [SECTION] Message windows
// The common body of the message-style windows (Window_Message,
// Window_Ensure, Window_Inform, Overlay_Message, Window_Sample): a bold Ink
// title at the top of the panel, optionally a Sand rule under it, an Ink Soft
// text block, and a row of pill buttons along the bottom, side by side
// `buttonStep` apart around the centre. Children, in order: Title, Rule,
// Content, then the buttons under their own names.
struct MessageStyle {
  engine::Vec2 titleSize{760, 80};
  float titleTop = 56;  // from the panel's top edge to the title's top
  float titleFont = TypeScale::Title;
  engine::Vec2 ruleSize{0, 0};  // no rule unless set
  float ruleTop = 0;
  engine::Vec2 textSize{740, 250};
  float textTop = 150;
  float textFont = TypeScale::Body;
  float lineSpacing = 1.2f;
  engine::Vec2 buttonSize{340, 130};
  float buttonBottom = 64;  // from the panel's bottom edge to the buttons' bottom
  float buttonStep = 380;
};
struct MessageButton {
  std::string name;
  ButtonStyle style;
  std::string_view text;
};
struct MessageBody {
  engine::Label* title = nullptr;
  engine::Label* text = nullptr;
  std::vector<KitButton> buttons;  // in the order given
};
// Builds the body into `panel`.
MessageBody BuildMessageBody(engine::View* panel, const MessageStyle& style, std::string_view title,
                             std::string_view text, std::initializer_list<MessageButton> buttons);
// A message window: the window frame with a panel of `panelSize`, and the
// message body in its panel.
struct MessageWindow {
  WindowFrame frame;
  MessageBody body;
};
MessageWindow BuildMessageWindow(std::string name, engine::Vec2 panelSize, const MessageStyle& style,
                                 std::string_view title, std::string_view text,
                                 std::initializer_list<MessageButton> buttons);

}  // namespace ShellKit
