#include "examyear/shell/Fixed_Mansion.h"

#include "engine/assets/Assets.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"

using engine::View;

void Fixed_Mansion::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::FixedPath) + std::string(TypeName), [] {
    // The bar waits just above the top edge; opening moves its content down
    // by the bar's height, onto the screen.
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().anchorMin = {0, 1};
    root->Rect().anchorMax = {1, 1};
    root->Rect().pivot = {0.5f, 0};
    root->Rect().sizeDelta = {0, 220};
    Fixed_Mansion* f = root->AddComponent<Fixed_Mansion>();
    View* content = ShellKit::Stretch(root.get(), "Content");
    ShellKit::AddSliced(content, "Textures/UI/header_bar", 0, 10, 0, 24);
    f->m_content = content;
    View* pop = ShellKit::Stretch(content, "PopParent");
    f->ref_popParent = pop;
    return root;
  });
}
