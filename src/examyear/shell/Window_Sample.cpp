#include "examyear/shell/Window_Sample.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Window_Kit.h"
#include "examyear/shell/WindowDirector.h"

using engine::TextAlign;
using engine::View;

void Window_Sample::BtnReturn() { WindowDirector::s()->Close<Window_Sample>(false); }

void Window_Sample::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), {860, 560});
    Window_Sample* w = f.root->AddComponent<Window_Sample>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* title = ShellKit::Place(f.panel, "Title", {0.5f, 1}, {760, 80}, {0, -56});
    ShellKit::AddLabel(title, "示例窗口", 54, ShellKit::Ink, TextAlign::MiddleCenter, true);
    View* text = ShellKit::Place(f.panel, "Content", {0.5f, 1}, {740, 160}, {0, -160});
    ShellKit::AddLabel(text, "这是一个示例窗口", 40, ShellKit::InkSoft, TextAlign::MiddleCenter);
    ShellKit::KitButton ret = ShellKit::AddButton(f.panel, "ButtonReturn", ShellKit::ButtonStyle::Primary,
                                                  {0.5f, 0}, {420, 130}, {0, 64}, "返回");
    ret.button->onClick.Add(ShellKit::Call(w, &Window_Sample::BtnReturn));
    return std::move(f.root);
  });
}
