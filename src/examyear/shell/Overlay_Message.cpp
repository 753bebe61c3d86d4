/*
 * Builds a yes/no message, fills it in and animates it. The layout function gives the component
 * its references to the new views; SetData and the button setters write through them and return
 * the component, so calls can be chained. Open and Close animate the same group alpha and content
 * scale, on a sequence from RestartSequence.
 */
#include "examyear/shell/Overlay_Message.h"

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"

using engine::Ease;
using engine::Tweens;
using engine::Vec3;
using engine::View;

Overlay_Message* Overlay_Message::SetData(const std::string& title, const std::string& content) {
  if (engine::Label* l = ref_title.Get()) {
    // An empty title hides the title's view; a later non-empty one shows it again.
    l->GetView()->SetActive(!title.empty());
    l->SetText(title);
  }
  if (engine::Label* l = ref_content.Get()) l->SetText(content);
  return this;
}

namespace {
void SetButton(const ShellKit::KitButton& b, const std::string& text, std::function<void()> action) {
  if (b.label) b.label->SetText(text);
  // An empty action is not added: the label still changes and the button keeps the handlers it
  // has.
  if (b.button && action) b.button->onClick.Add(std::move(action));
}
}  // namespace

Overlay_Message* Overlay_Message::SetButtonYes(const std::string& text, std::function<void()> action) {
  SetButton(ref_buttonYes, text, std::move(action));
  return this;
}

Overlay_Message* Overlay_Message::SetButtonNo(const std::string& text, std::function<void()> action) {
  SetButton(ref_buttonNo, text, std::move(action));
  return this;
}

void Overlay_Message::Init() { ContentGroup()->alpha = 0; }

void Overlay_Message::Open() {
  GameBase::Open();
  View* content = Content();
  ContentGroup()->alpha = 0;
  content->Rect().localScale = Vec3{SCALE_SIZE, SCALE_SIZE, 1};
  auto seq = RestartSequence();
  seq->Insert(0, Fade(ContentGroup(), 1, SMOOTH_TIME));
  seq->Insert(0, Tweens::Scale(content, Vec3{1, 1, 1}, SMOOTH_TIME)->SetEase(Ease::OutCubic));
}

void Overlay_Message::Close() {
  View* content = Content();
  auto seq = RestartSequence();
  // The end of the fade, after 1/6 s, finishes the close, whatever time the scale takes.
  seq->Insert(0, Fade(ContentGroup(), 0, CLOSE_FADE_TIME)->OnComplete([this] {
    Kill();
    CloseWithNoTransition();
  }));
  seq->Insert(0, Tweens::Scale(content, Vec3{SCALE_SIZE, SCALE_SIZE, 1}, SMOOTH_TIME)->SetEase(Ease::OutCubic));
}

void Overlay_Message::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::OverlayPath) + std::string(TypeName), [] {
    // With the default style the text ends 150 + 250 = 400 below the panel's top and the buttons
    // start 620 - 64 - 130 = 426 below it, 26 units apart.
    ShellKit::MessageWindow m = ShellKit::BuildMessageWindow(std::string(TypeName), {860, 620}, {}, "", "",
                                                             {{"ButtonNo", ShellKit::ButtonStyle::Secondary, "取消"},
                                                              {"ButtonYes", ShellKit::ButtonStyle::Primary, "确定"}});
    Overlay_Message* o = m.frame.root->AddComponent<Overlay_Message>();
    o->m_content = m.frame.content;
    o->ref_title = m.body.title;
    o->ref_content = m.body.text;
    o->ref_buttonNo = m.body.buttons[0];
    o->ref_buttonYes = m.body.buttons[1];
    // root is a member of m, so returning it needs an explicit move.
    return std::move(m.frame.root);
  });
}
