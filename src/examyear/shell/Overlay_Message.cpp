#include "examyear/shell/Overlay_Message.h"

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"

using engine::Ease;
using engine::TextAlign;
using engine::Tweens;
using engine::Vec3;
using engine::View;

Overlay_Message* Overlay_Message::SetData(const std::string& title, const std::string& content) {
  if (engine::Label* l = ref_title.Get()) {
    l->GetView()->SetActive(!title.empty());
    l->SetText(title);
  }
  if (engine::Label* l = ref_content.Get()) l->SetText(content);
  return this;
}

namespace {
void SetButton(const ShellKit::KitButton& b, const std::string& text, std::function<void()> action) {
  if (b.label) b.label->SetText(text);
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
  seq->Insert(0, Fade(ContentGroup(), 0, CLOSE_FADE_TIME)->OnComplete([this] {
    Kill();
    CloseWithNoTransition();
  }));
  seq->Insert(0, Tweens::Scale(content, Vec3{SCALE_SIZE, SCALE_SIZE, 1}, SMOOTH_TIME)->SetEase(Ease::OutCubic));
}

void Overlay_Message::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::OverlayPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 620});
    Overlay_Message* o = f.root->AddComponent<Overlay_Message>();
    o->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 80}, {0, -56});
    o->ref_title = ShellKit::AddLabel(title, "", 54, ShellKit::Ink, TextAlign::MiddleCenter, true);
    View* text = ShellKit::Place(f.panel, "Content", {0.5f, 1}, {740, 250}, {0, -150});
    engine::Label* content = ShellKit::AddLabel(text, "", 40, ShellKit::InkSoft, TextAlign::MiddleCenter);
    content->lineSpacing = 1.2f;
    o->ref_content = content;
    o->ref_buttonNo = ShellKit::AddButton(f.panel, "ButtonNo", ShellKit::ButtonStyle::Secondary, {0.5f, 0},
                                          {340, 130}, {-190, 64}, "取消");
    o->ref_buttonYes = ShellKit::AddButton(f.panel, "ButtonYes", ShellKit::ButtonStyle::Primary, {0.5f, 0},
                                           {340, 130}, {190, 64}, "确定");
    return std::move(f.root);
  });
}
