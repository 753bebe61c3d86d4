/*
 * Asks a question with two buttons whose handlers the caller supplies. The layout wires both
 * buttons to BtnReturn at first; SetData then replaces the texts and both handlers. The instance
 * survives a close, so the last texts and handlers stay until the next SetData.
 */
#include "examyear/shell/Window_Ensure.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"

namespace {
void SetOnlyHandler(engine::Button* button, std::function<void()> handler) {
  if (!button) return;
  // Also removes the closing handler from the layout, so from here a button closes the window only
  // if its new handler does so.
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

// Passing false keeps the instance registered, to be shown again by the next Open.
void Window_Ensure::BtnReturn() { WindowDirector::s()->Close<Window_Ensure>(false); }

void Window_Ensure::RegisterLayout() {
  // The path has to be the window path plus TypeName, because that is where WindowDirector looks
  // for the layout.
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::MessageWindow m = ShellKit::BuildMessageWindow(std::string(TypeName), {860, 620}, {}, "", "",
                                                             {{"ButtonNo", ShellKit::ButtonStyle::Secondary, "取消"},
                                                              {"ButtonYes", ShellKit::ButtonStyle::Primary, "确定"}});
    // The component sits on the layout's top view; WindowDirector refuses a window without one
    // there.
    Window_Ensure* w = m.frame.root->AddComponent<Window_Ensure>();
    w->m_btnBlank = m.frame.blank;
    w->m_content = m.frame.content;
    w->ref_title = m.body.title;
    w->ref_content = m.body.text;
    // The indexes follow the order of the button list above: 0 is ButtonNo, 1 is ButtonYes.
    // Reordering that list would swap the two answers.
    const ShellKit::KitButton& no = m.body.buttons[0];
    const ShellKit::KitButton& yes = m.body.buttons[1];
    // Until SetData gives them their handlers, both buttons close the window.
    no.button->onClick.Add(ShellKit::Call(w, &Window_Ensure::BtnReturn));
    yes.button->onClick.Add(ShellKit::Call(w, &Window_Ensure::BtnReturn));
    w->ref_buttonYes = yes.button;
    w->ref_buttonNo = no.button;
    return std::move(m.frame.root);
  });
}
