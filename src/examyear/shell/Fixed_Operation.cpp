/*
 * Builds the operation footer and sequences its return button around the footer's own slide. Taps
 * go to whichever screen is current, so the bar holds no link to a screen. Screens set labels,
 * icons and tappability through the OperationButton helpers. Open and Close work on the shared
 * m_sequence, which the footer's versions restart, and so the order of the calls to them matters.
 */
#include "examyear/shell/Fixed_Operation.h"

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/MissionDirector.h"

using engine::Tweens;
using engine::Vec2;
using engine::View;

namespace {
constexpr float kFooterHeight = 240;
constexpr float kIconSize = 64;

// The screen is looked up at the moment of the tap; when there is none, the tap does nothing.
void CallScreen(void (MissionBase::*op)()) {
  if (MissionBase* screen = MissionDirector::CurrentScreen()) (screen->*op)();
}
}  // namespace

// [SECTION] OperationButton

OperationButton OperationButton::Build(View* parent, std::string name, ShellKit::ButtonStyle style, Vec2 anchor,
                                       Vec2 size, Vec2 position, std::string_view text) {
  OperationButton b;
  b.kit = ShellKit::AddButton(parent, std::move(name), style, anchor, size, position, text);
  b.icon = ShellKit::Place(b.kit.view, "Icon", {0, 0.5f}, {kIconSize, kIconSize}, {34, 7});
  b.iconImage = ShellKit::AddImage(b.icon, "Textures/UI/icon_settings");
  b.iconImage->preserveAspect = true;
  // The icon is built in advance but stays hidden until SetIcon supplies a sprite.
  b.icon->SetActive(false);
  return b;
}

void OperationButton::Set(bool enable, const std::string& text) {
  // A default-constructed button has no view yet, and the call is then ignored.
  if (!kit.view) return;
  kit.view->SetActive(enable);
  if (!enable) return;
  kit.label->SetText(text);
  // Takes back the shift that SetIcon gives the label, so a button that had an icon shows its text
  // in the usual place again.
  kit.label->GetView()->Rect().anchoredPosition.x = 0;
  icon->SetActive(false);
}

// Does not show the button itself: one hidden by Set(false, ...) needs Set(true, ...) first, and
// in that order, because Set hides the icon again.
void OperationButton::SetIcon(engine::SpritePtr sprite, const std::string& text) {
  if (!kit.view) return;
  iconImage->sprite = std::move(sprite);
  icon->SetActive(true);
  kit.label->SetText(text);
  // Half the icon's width plus a gap of 8: 64 / 2 + 8 = 40 to the right.
  kit.label->GetView()->Rect().anchoredPosition.x = kIconSize / 2 + 8;
}

// Button and label are checked separately, so a button without one of them is still handled; a
// disabled label is drawn at half opacity.
void OperationButton::SetInteractive(bool flag) {
  if (kit.button) kit.button->interactable = flag;
  if (kit.label) kit.label->color.a = flag ? 1.0f : 0.5f;
}

// [SECTION] Fixed_Operation

void Fixed_Operation::Open() {
  // The flags outlast a close, so a bar that is opened again would otherwise keep buttons disabled
  // during its last use.
  SetMainInteractive(true);
  SetSubInteractive(true);
  View* content = Content();
  // Top and bottom offsets 0: the content fills the bar's height.
  content->Rect().sizeDelta.y = 0;
  content->Rect().anchoredPosition.y = 0;
  View* ret = ref_btnReturn.kit.view;
  if (ret) {
    // Stops tweens aimed at the return button itself before it is placed by hand; with a holder
    // 200 wide it then waits at x -200.
    Tweens::Kill(ret);
    ret->Rect().anchoredPosition.x = -ret->Size().x;
  }
  FixedFooter::Open();
  // Must follow FixedFooter::Open, which replaces m_sequence; appended earlier, the slide would be
  // lost. It starts after the footer's 0.25 s and ends at about 0.42 s.
  if (ret) m_sequence->Append(Tweens::AnchorPosX(ret, 0, RETURN_SLIDE_TIME));
}

void Fixed_Operation::Close() {
  View* ret = ref_btnReturn.kit.view;
  if (!ret) {
    FixedFooter::Close();
    return;
  }
  auto seq = RestartSequence();
  seq->Append(Tweens::AnchorPosX(ret, -ret->Size().x, RETURN_SLIDE_TIME));
  // The footer's Close restarts m_sequence, so it is called only once the return button is out;
  // called at once, it would kill that slide.
  seq->AppendCallback([this] { FixedFooter::Close(); });
}

// The caller owns the returned root; content is set to a view inside it and lives only as long as
// the root does.
std::unique_ptr<View> BuildFooterRoot(std::string name, View*& content) {
  auto root = std::make_unique<View>(std::move(name));
  root->Rect().anchorMin = {0, 0};
  root->Rect().anchorMax = {1, 0};
  root->Rect().pivot = {0.5f, 0};
  // The anchors already span the parent's width, so a width delta of 0 means full width, while the
  // height is absolute.
  root->Rect().sizeDelta = {0, kFooterHeight};
  content = ShellKit::Stretch(root.get(), "Content");
  ShellKit::AddSliced(content, "Textures/UI/footer_bar", 0, 26, 0, 0);
  return root;
}

void Fixed_Operation::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::FixedPath) + std::string(TypeName), [] {
    View* content = nullptr;
    auto root = BuildFooterRoot(std::string(TypeName), content);
    Fixed_Operation* f = root->AddComponent<Fixed_Operation>();
    f->m_content = content;
    // The return button hugs the left edge; it slides in from off the bar.
    View* retHolder = ShellKit::Place(content, "Return", {0, 0.5f}, {200, 160}, {0, -8});
    f->ref_btnReturn.kit = ShellKit::AddIconButton(retHolder, "ButtonReturn", "Textures/UI/icon_back",
                                                   {0.5f, 0.5f}, {112, 112}, {0, 0});
    // Makes the holder the button's view, so that Open and Close move the 200 wide holder with the
    // button inside it.
    f->ref_btnReturn.kit.view = retHolder;
    f->ref_btnReturn.kit.button->onClick.Add([] { CallScreen(&MissionBase::OperationReturn); });
    f->ref_btnSub = OperationButton::Build(content, "ButtonSub", ShellKit::ButtonStyle::Secondary, {0, 0.5f},
                                           {340, 130}, {230, -8}, "取消");
    f->ref_btnSub.kit.button->onClick.Add([] { CallScreen(&MissionBase::OperationSub); });
    f->ref_btnMain = OperationButton::Build(content, "ButtonMain", ShellKit::ButtonStyle::Primary, {1, 0.5f},
                                            {380, 130}, {-50, -8}, "确定");
    f->ref_btnMain.kit.button->onClick.Add([] { CallScreen(&MissionBase::OperationMain); });
    return root;
  });
}
