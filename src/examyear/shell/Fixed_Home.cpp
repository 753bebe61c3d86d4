/*
 * Registers the layout of a footer with a centred emblem, under the folder and type name from
 * which FixedDirector creates it.
 */
#include "examyear/shell/Fixed_Home.h"

#include "engine/assets/Assets.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Fixed_Operation.h"

using engine::View;

void Fixed_Home::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::FixedPath) + std::string(TypeName), [] {
    View* content = nullptr;
    auto root = BuildFooterRoot(std::string(TypeName), content);
    Fixed_Home* f = root->AddComponent<Fixed_Home>();
    // Without this, Content() would fall back to the whole bar, and the footer would move that
    // instead.
    f->m_content = content;
    View* emblem = ShellKit::Place(content, "Emblem", {0.5f, 0.5f}, {150, 150}, {0, -8});
    ShellKit::AddImage(emblem, "Textures/UI/logo")->preserveAspect = true;
    return root;
  });
}
