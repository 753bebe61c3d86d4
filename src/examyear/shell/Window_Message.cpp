/*
 * Shows a message with one button, set up through chained calls that each return the window. The
 * layout makes the button close the window until SetButton replaces that handler. Texts, handler
 * and blank state live on the kept instance, so they carry over to the next Open unless set again.
 */
#include "examyear/shell/Window_Message.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"

using engine::View;

Window_Message* Window_Message::SetData(const std::string& title, const std::string& content) {
  if (engine::Label* l = ref_title.Get()) {
    // Hides the title's own view, so an empty title shows nothing.
    l->GetView()->SetActive(!title.empty());
    l->SetText(title);
  }
  if (engine::Label* l = ref_content.Get()) l->SetText(content);
  return this;
}

Window_Message* Window_Message::SetButton(const std::string& buttenText, std::function<void()> callback) {
  if (engine::Label* l = ref_buttonText.Get()) l->SetText(buttenText);
  if (engine::Button* b = ref_buttonYes.Get()) {
    // Drops the closing handler too: a callback that should close the window must do it itself,
    // and with an empty callback the button does nothing when clicked.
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

// Closes without destroying, so the registered instance is reused.
void Window_Message::BtnReturn() { WindowDirector::s()->Close<Window_Message>(false); }

void Window_Message::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::MessageStyle style;
    style.buttonSize = {420, 130};
    ShellKit::MessageWindow m = ShellKit::BuildMessageWindow(std::string(TypeName), {860, 620}, style, "", "",
                                                             {{"ButtonYes", ShellKit::ButtonStyle::Primary, "确定"}});
    Window_Message* w = m.frame.root->AddComponent<Window_Message>();
    w->m_btnBlank = m.frame.blank;
    w->m_content = m.frame.content;
    w->ref_title = m.body.title;
    w->ref_content = m.body.text;
    const ShellKit::KitButton& yes = m.body.buttons[0];
    // The default handler, in force until SetButton clears it.
    yes.button->onClick.Add(ShellKit::Call(w, &Window_Message::BtnReturn));
    w->ref_buttonText = yes.label;
    w->ref_buttonYes = yes.button;
    return std::move(m.frame.root);
  });
}
