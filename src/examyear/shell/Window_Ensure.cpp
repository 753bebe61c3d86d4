#include "examyear/shell/Window_Ensure.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Window_Kit.h"
#include "examyear/shell/WindowDirector.h"

using engine::TextAlign;
using engine::View;

namespace {
void SetOnlyHandler(engine::Button* button, std::function<void()> handler) {
  if (!button) return;
  button->onClick.Clear();
  if (handler) button->onClick.Add(std::move(handler));
}
}  // namespace

void Window_Ensure::SetData(const std::string& title, const std::string& content, std::function<void()> callbackYes,
                            std::function<void()> callbackNo) {
  if (engine::Label* l = ref_title.Get()) {
    l->GetView()->SetActive(!title.empty());
    l->SetText(title);
  }
  if (engine::Label* l = ref_content.Get()) l->SetText(content);
  SetOnlyHandler(ref_buttonYes.Get(), std::move(callbackYes));
  SetOnlyHandler(ref_buttonNo.Get(), std::move(callbackNo));
}

void Window_Ensure::BtnReturn() { WindowDirector::s()->Close<Window_Ensure>(false); }

void Window_Ensure::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 620});
    Window_Ensure* w = f.root->AddComponent<Window_Ensure>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 80}, {0, -56});
    w->ref_title = ShellKit::AddLabel(title, "", 54, ShellKit::Ink, TextAlign::MiddleCenter, true);
    View* text = ShellKit::Place(f.panel, "Content", {0.5f, 1}, {740, 250}, {0, -150});
    engine::Label* content = ShellKit::AddLabel(text, "", 40, ShellKit::InkSoft, TextAlign::MiddleCenter);
    content->lineSpacing = 1.2f;
    w->ref_content = content;
    ShellKit::KitButton no = ShellKit::AddButton(f.panel, "ButtonNo", ShellKit::ButtonStyle::Secondary, {0.5f, 0},
                                                 {340, 130}, {-190, 64}, "取消");
    ShellKit::KitButton yes = ShellKit::AddButton(f.panel, "ButtonYes", ShellKit::ButtonStyle::Primary, {0.5f, 0},
                                                  {340, 130}, {190, 64}, "确定");
    // Until SetData gives them their handlers, both buttons close the window.
    no.button->onClick.Add(ShellKit::Call(w, &Window_Ensure::BtnReturn));
    yes.button->onClick.Add(ShellKit::Call(w, &Window_Ensure::BtnReturn));
    w->ref_buttonYes = yes.button;
    w->ref_buttonNo = no.button;
    return std::move(f.root);
  });
}
