/*
 * Assembles views, images, labels and buttons into the parts that the standard windows share.
 * Small helpers create one child or widget; the button and window builders are made of them, and
 * BuildMessageWindow joins a frame and a message body. The frame's root is handed over in a
 * unique_ptr, while the other results are plain pointers into the view tree, good only as long as
 * it lives.
 */
#include "examyear/shell/ShellKit.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/ui/ButtonInteractive.h"
#include "examyear/ui/Palette.h"

using engine::Color;
using engine::Image;
using engine::Label;
using engine::Vec2;
using engine::View;

namespace ShellKit {

View* Stretch(View* parent, std::string name) {
  View* v = parent->CreateChild(std::move(name));
  v->Rect().Stretch();
  return v;
}

View* Place(View* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
  View* v = parent->CreateChild(std::move(name));
  v->Rect().Place(anchor, size, position);
  return v;
}

Image* AddImage(View* view, std::string_view texture) {
  Image* img = view->AddComponent<Image>();
  img->sprite = engine::Assets::Sprite(texture);
  // Off here, so that a picture does not take touches meant for what lies below; the button
  // builders turn it on again.
  img->raycastTarget = false;
  return img;
}

Image* AddSliced(View* view, std::string_view texture, float left, float top, float right, float bottom) {
  Image* img = AddImage(view, texture);
  img->type = engine::ImageType::Sliced;
  // The fields run left, bottom, right, top, unlike the parameters: the panel's 64, 64, 64, 76 is
  // stored as 64, 76, 64, 64.
  img->border = {left, bottom, right, top};
  return img;
}

Image* AddColor(View* view, Color color, bool raycast) {
  Image* img = view->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = raycast;
  return img;
}

Label* AddLabel(View* view, std::string_view text, float fontSize, Color color, engine::TextAlign alignment,
                bool bold) {
  Label* label = view->AddComponent<Label>();
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->bold = bold;
  label->SetText(text);
  return label;
}

KitButton AddButton(View* parent, std::string name, ButtonStyle style, Vec2 anchor, Vec2 size, Vec2 position,
                    std::string_view text) {
  KitButton b;
  b.view = Place(parent, std::move(name), anchor, size, position);
  const char* texture = style == ButtonStyle::Primary     ? "Textures/UI/button_primary"
                        : style == ButtonStyle::Secondary ? "Textures/UI/button_secondary"
                                                          : "Textures/UI/button_ad";
  // A left border keeps its width when the pill is stretched. The Ad pill has a wider one, and its
  // caption moves 40 to the right below.
  float left = style == ButtonStyle::Ad ? 120 : 60;
  Image* pill = AddSliced(b.view, texture, left, 40, 60, 54);
  pill->raycastTarget = true;
  b.button = b.view->AddComponent<ButtonInteractive>();
  b.button->targetGraphic = pill;
  // The pill has a 14-unit lip at the bottom: the label sits 7 units higher.
  View* caption = Stretch(b.view, "Text");
  caption->Rect().anchoredPosition = {style == ButtonStyle::Ad ? 40.0f : 0.0f, 7};
  b.label = AddLabel(caption, text, TypeScale::Button, Palette::White, engine::TextAlign::MiddleCenter, true);
  b.label->wrap = false;
  return b;
}

KitButton AddIconButton(View* parent, std::string name, std::string_view texture, Vec2 anchor, Vec2 size,
                        Vec2 position) {
  KitButton b;
  b.view = Place(parent, std::move(name), anchor, size, position);
  Image* icon = AddImage(b.view, texture);
  icon->raycastTarget = true;
  b.button = b.view->AddComponent<ButtonInteractive>();
  b.button->targetGraphic = icon;
  // label stays null for an icon button, so code that takes a KitButton must check it.
  return b;
}

WindowFrame BuildWindowFrame(std::string name, Vec2 panelSize, Vec2 panelPosition) {
  WindowFrame f;
  f.root = std::make_unique<View>(std::move(name));
  f.root->Rect().Stretch();
  // Made before Content so that it lies underneath and the buttons get their touches first.
  f.blank = Stretch(f.root.get(), "Blank");
  AddColor(f.blank, Color::Clear(), true);
  f.content = Stretch(f.root.get(), "Content");
  // Content starts invisible and stays so until an opening raises this alpha.
  f.content->AddComponent<engine::OpacityGroup>()->alpha = 0;
  f.panel = Place(f.content, "Panel", {0.5f, 0.5f}, panelSize, panelPosition);
  AddSliced(f.panel, "Textures/UI/panel", 64, 64, 64, 76);
  return f;
}

MessageBody BuildMessageBody(View* panel, const MessageStyle& style, std::string_view title, std::string_view text,
                             std::initializer_list<MessageButton> buttons) {
  MessageBody m;
  // Anchor and pivot are both the top middle and y points up, so a distance down from the panel's
  // top is a negative y: by default the title spans 56 to 136 below that edge.
  View* titleView = Place(panel, "Title", {0.5f, 1}, style.titleSize, {0, -style.titleTop});
  m.title = AddLabel(titleView, title, style.titleFont, Palette::Ink, engine::TextAlign::MiddleCenter, true);
  if (style.ruleSize.x > 0)
    AddColor(Place(panel, "Rule", {0.5f, 1}, style.ruleSize, {0, -style.ruleTop}), Palette::Sand, false);
  View* textView = Place(panel, "Content", {0.5f, 1}, style.textSize, {0, -style.textTop});
  m.text = AddLabel(textView, text, style.textFont, Palette::InkSoft, engine::TextAlign::MiddleCenter);
  m.text->lineSpacing = style.lineSpacing;
  // Centres the row: with a step of 380, two buttons land at -190 and 190, three at -380, 0 and
  // 380. With no buttons the loop does not run and x goes unused.
  float x = -0.5f * style.buttonStep * float(buttons.size() - 1);
  for (const MessageButton& b : buttons) {
    m.buttons.push_back(
        AddButton(panel, b.name, b.style, {0.5f, 0}, style.buttonSize, {x, style.buttonBottom}, b.text));
    x += style.buttonStep;
  }
  return m;
}

MessageWindow BuildMessageWindow(std::string name, Vec2 panelSize, const MessageStyle& style, std::string_view title,
                                 std::string_view text, std::initializer_list<MessageButton> buttons) {
  MessageWindow w;
  w.frame = BuildWindowFrame(std::move(name), panelSize);
  // The body goes into the panel, which is inside Content, so it moves and fades with it.
  w.body = BuildMessageBody(w.frame.panel, style, title, text, buttons);
  return w;
}


}  // namespace ShellKit
