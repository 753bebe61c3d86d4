#include "examyear/shell/Window_Message.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Window_Kit.h"
#include "examyear/shell/WindowDirector.h"

using engine::TextAlign;
using engine::View;

Window_Message* Window_Message::SetData(const std::string& title, const std::string& content) {
  if (engine::Label* l = ref_title.Get()) {
    l->GetView()->SetActive(!title.empty());
    l->SetText(title);
  }
  if (engine::Label* l = ref_content.Get()) l->SetText(content);
  return this;
}

Window_Message* Window_Message::SetButton(const std::string& buttenText, std::function<void()> callback) {
  if (engine::Label* l = ref_buttonText.Get()) l->SetText(buttenText);
  if (engine::Button* b = ref_buttonYes.Get()) {
    b->onClick.Clear();
    if (callback) b->onClick.Add(std::move(callback));
  }
  return this;
}

Window_Message* Window_Message::SetBlankState(bool raycast) {
  if (View* blank = m_btnBlank.Get())
    if (auto* img = blank->GetComponent<engine::Image>()) img->raycastTarget = raycast;
  return this;
}

void Window_Message::BtnReturn() { WindowDirector::s()->Close<Window_Message>(false); }

void Window_Message::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 620});
    Window_Message* w = f.root->AddComponent<Window_Message>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 80}, {0, -56});
    w->ref_title = ShellKit::AddLabel(title, "", 54, ShellKit::Ink, TextAlign::MiddleCenter, true);
    View* text = ShellKit::Place(f.panel, "Content", {0.5f, 1}, {740, 250}, {0, -150});
    engine::Label* content = ShellKit::AddLabel(text, "", 40, ShellKit::InkSoft, TextAlign::MiddleCenter);
    content->lineSpacing = 1.2f;
    w->ref_content = content;
    ShellKit::KitButton yes = ShellKit::AddButton(f.panel, "ButtonYes", ShellKit::ButtonStyle::Primary, {0.5f, 0},
                                                  {420, 130}, {0, 64}, "确定");
    yes.button->onClick.Add(ShellKit::Call(w, &Window_Message::BtnReturn));
    w->ref_buttonText = yes.label;
    w->ref_buttonYes = yes.button;
    return std::move(f.root);
  });
}
