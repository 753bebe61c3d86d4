/*
 * Registers a footer with three text buttons that pass their taps to the current screen. Opening
 * and closing are inherited unchanged from FixedFooter, so, unlike in Fixed_Operation, opening
 * does not make disabled buttons tappable again.
 */
#include "examyear/shell/Fixed_OperationSearch.h"

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/MissionDirector.h"

using engine::View;

namespace {
// Finds the screen at each tap, so a bar that outlives a change of screen calls the new one.
void CallScreen(void (MissionBase::*op)()) {
  if (MissionBase* screen = MissionDirector::CurrentScreen()) (screen->*op)();
}
}  // namespace

void Fixed_OperationSearch::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::FixedPath) + std::string(TypeName), [] {
    View* content = nullptr;
    auto root = BuildFooterRoot(std::string(TypeName), content);
    Fixed_OperationSearch* f = root->AddComponent<Fixed_OperationSearch>();
    // The footer's slide moves this view, and the buttons are its children, so they travel with
    // the bar's art.
    f->m_content = content;
    f->ref_btnExtra = OperationButton::Build(content, "ButtonExtra", ShellKit::ButtonStyle::Secondary, {0, 0.5f},
                                             {300, 130}, {50, -8}, "筛选");
    // The handler captures neither the bar nor a screen, so it holds no pointer that could go
    // stale.
    f->ref_btnExtra.kit.button->onClick.Add([] { CallScreen(&MissionBase::OperationExtra); });
    f->ref_btnSub = OperationButton::Build(content, "ButtonSub", ShellKit::ButtonStyle::Secondary, {0.5f, 0.5f},
                                           {300, 130}, {0, -8}, "返回");
    f->ref_btnSub.kit.button->onClick.Add([] { CallScreen(&MissionBase::OperationSub); });
    f->ref_btnMain = OperationButton::Build(content, "ButtonMain", ShellKit::ButtonStyle::Primary, {1, 0.5f},
                                            {300, 130}, {-50, -8}, "搜索");
    f->ref_btnMain.kit.button->onClick.Add([] { CallScreen(&MissionBase::OperationMain); });
    return root;
  });
}
