/*
 * Scales the whole bar, not its content, to show and hide a footer with five item cells. Init,
 * Open and Close each replace the footer's version without calling it, so the content is never
 * parked below the bar or slid.
 */
#include "examyear/shell/Fixed_Inventory.h"

#include "engine/assets/Assets.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/Fixed_Operation.h"

using engine::Ease;
using engine::Tweens;
using engine::Vec3;
using engine::View;

void Fixed_Inventory::Init() {
  m_height = GetView()->Size().y;
  GetView()->Rect().localScale = Vec3{0, 0, 1};
}

void Fixed_Inventory::Open() {
  // The footer's Open is bypassed on purpose: it would start a slide of the content.
  GameBase::Open();
  auto seq = RestartSequence();
  seq->Append(Tweens::Scale(GetView(), Vec3{1, 1, 1}, OPEN_TIME)->SetEase(Ease::OutQuint));
}

void Fixed_Inventory::Close() {
  auto seq = RestartSequence();
  seq->Append(Tweens::Scale(GetView(), Vec3{0, 0, 1}, CLOSE_TIME)->SetEase(Ease::OutQuint));
  seq->AppendCallback([this] {
    Kill();
    CloseWithNoTransition();
  });
}

void Fixed_Inventory::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::FixedPath) + std::string(TypeName), [] {
    View* content = nullptr;
    auto root = BuildFooterRoot(std::string(TypeName), content);
    Fixed_Inventory* f = root->AddComponent<Fixed_Inventory>();
    f->m_content = content;
    // Five item cells along the bar.
    for (int i = 0; i < 5; ++i) {
      // Centres lie 170 apart around the middle one: i = 0 gives -340, i = 2 gives 0 and i = 4
      // gives 340, with gaps of 60 between cells 110 wide.
      View* cell = ShellKit::Place(content, "Cell" + std::to_string(i), {0.5f, 0.5f}, {110, 130},
                                   {(i - 2) * 170.0f, -8});
      ShellKit::AddImage(cell, "Textures/UI/res_slot");
    }
    return root;
  });
}
