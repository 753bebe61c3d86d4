/*
 * Builds a fixed demonstration window whose texts are written into the layout, with one button
 * that closes it.
 */
#include "examyear/shell/Window_Sample.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"

// Goes through WindowDirector, so the dimmer, the screen callback and Current are handled too; the
// instance stays registered.
void Window_Sample::BtnReturn() { WindowDirector::s()->Close<Window_Sample>(false); }

void Window_Sample::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::MessageStyle style;
    // The text block takes 160 to 320 from the top of the 560-high panel, which leaves the lower
    // part to the button.
    style.textSize = {740, 160};
    style.textTop = 160;
    style.lineSpacing = 1;
    style.buttonSize = {420, 130};
    ShellKit::MessageWindow m =
        ShellKit::BuildMessageWindow(std::string(TypeName), {860, 560}, style, "示例窗口", "这是一个示例窗口",
                                     {{"ButtonReturn", ShellKit::ButtonStyle::Primary, "返回"}});
    Window_Sample* w = m.frame.root->AddComponent<Window_Sample>();
    w->m_btnBlank = m.frame.blank;
    w->m_content = m.frame.content;
    m.body.buttons[0].button->onClick.Add(ShellKit::Call(w, &Window_Sample::BtnReturn));
    return std::move(m.frame.root);
  });
}
