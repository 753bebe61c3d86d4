/*
 * Shows a notice that turns into a small bar before it goes away. OK runs the callback and closes
 * through WindowDirector, which calls Close; Close shrinks the body, waits, and ends in
 * HideWindow, which slides it out and hides the window. is_windowFull is true from Open until the
 * shrink has finished and decides whether a tap on the body counts. Each stage kills the running
 * sequence first, so a tap or a new Open can cut in while the bar shows.
 */
#include "examyear/shell/Window_Inform.h"

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"
#include "examyear/shell/WindowDirector.h"

using engine::Ease;
using engine::OpacityGroup;
using engine::TextAlign;
using engine::Tweens;
using engine::Vec2;
using engine::View;

namespace {
// The full panel fades out early in the shrink; the bar fades in over it.
constexpr float kLookFadeTime = 0.2f;
}  // namespace

Window_Inform* Window_Inform::SetTitle(const std::string& title) {
  // Both looks carry the title, so the text stays the same through the cross-fade.
  if (engine::Label* l = ref_title.Get()) l->SetText(title);
  if (engine::Label* l = ref_barTitle.Get()) l->SetText(title);
  return this;
}

Window_Inform* Window_Inform::SetContent(const std::string& content) {
  if (engine::Label* l = ref_content.Get()) l->SetText(content);
  return this;
}

Window_Inform* Window_Inform::SetButtonText(const std::string& buttonText) {
  if (engine::Label* l = ref_buttonText.Get()) l->SetText(buttonText);
  return this;
}

Window_Inform* Window_Inform::SetCallback(std::function<void()> action) {
  m_callback = std::move(action);
  return this;
}

void Window_Inform::OnClickOK() {
  // Runs before the close, while the window still counts as open. The callback is kept, so a
  // reopened notice runs it again unless SetCallback replaces it.
  if (m_callback) m_callback();
  WindowDirector::s()->Close<Window_Inform>(false);
}

void Window_Inform::OnClickWindow() {
  // Still true during the shrink, so a tap cannot interrupt it.
  if (is_windowFull) return;
  Kill();
  HideWindow();
}

// Does not go through WindowDirector: Close has already cleared windowState and the director has
// done its part, so only the slide and the hiding remain.
void Window_Inform::HideWindow() {
  Kill();
  View* body = ref_windowBody.Get();
  if (!body) return;
  auto seq = RestartSequence();
  // The body's pivot is its centre, so at y 70 the 70-high bar has its lower edge 35 above the top
  // of the screen, fully out of view.
  seq->Append(Tweens::AnchorPosY(body, AWAY_Y, SLIDE_TIME));
  seq->AppendCallback([this] {
    Kill();
    CloseWithNoTransition();
  });
}

// Sets the two looks to opposite alphas: 1 gives the full panel 1 and the bar 0. It also gives the
// full panel back the touches that Close took away, without which OK would be dead after
// reopening.
void Window_Inform::SetLooks(float fullAlpha) {
  if (View* full = ref_fullLook.Get()) {
    OpacityGroup* g = full->GetOrAddComponent<OpacityGroup>();
    g->alpha = fullAlpha;
    g->blocksRaycasts = fullAlpha > 0;
    g->interactable = fullAlpha > 0;
  }
  if (View* bar = ref_barLook.Get()) bar->GetOrAddComponent<OpacityGroup>()->alpha = 1 - fullAlpha;
}

void Window_Inform::Open() {
  windowState = true;
  is_windowFull = true;
  if (View* body = ref_windowBody.Get()) {
    // Stops tweens left from a shrink or slide, which would otherwise keep moving the body away
    // from the values set below.
    Tweens::Kill(body);
    body->Rect().anchorMin = body->Rect().anchorMax = {0.5f, 0.5f};
    body->Rect().anchoredPosition = {0, 0};
    body->SetSize({WINDOW_FULL_SIZE, WINDOW_FULL_SIZE});
  }
  SetLooks(1);
  // Close switches the blank off, so a reused window has to switch it on again.
  if (View* blank = m_btnBlank.Get()) blank->SetActive(true);
  WindowNormal::Open();
  PlayOpenSound();
}

// Does not call WindowNormal::Close, which would fade out the whole content and hide the window;
// here the content has to stay visible as the bar.
void Window_Inform::Close() {
  windowState = false;
  Kill();
  View* body = ref_windowBody.Get();
  if (!body) return;
  // The OK button goes with the full look: from now on only the bar reacts.
  if (View* full = ref_fullLook.Get()) {
    OpacityGroup* g = full->GetOrAddComponent<OpacityGroup>();
    g->blocksRaycasts = false;
    g->interactable = false;
  }
  auto seq = RestartSequence();
  // From the start of the shrink, taps beside the body reach the screen below.
  seq->AppendCallback([this] {
    if (View* blank = m_btnBlank.Get()) blank->SetActive(false);
  });
  const Vec2 top{0.5f, 1};
  // Both anchors move together from the centre to the top edge, so y is then measured from the
  // top: at -70 the bar covers 35 to 105 below it. The joined tweens run alongside this one.
  seq->Append(Tweens::AnchorMin(body, top, SHRINK_TIME)->SetEase(Ease::OutBack));
  seq->Join(Tweens::AnchorMax(body, top, SHRINK_TIME)->SetEase(Ease::OutBack));
  seq->Join(Tweens::AnchorPosY(body, NAIL_Y, SHRINK_TIME)->SetEase(Ease::OutExpo));
  seq->Join(Tweens::Size(body, {WINDOW_NAIL_WIDTH, WINDOW_NAIL_HEIGHT}, SHRINK_TIME)->SetEase(Ease::OutBack));
  if (View* full = ref_fullLook.Get())
    seq->Join(Fade(full->GetOrAddComponent<OpacityGroup>(), 0, kLookFadeTime));
  if (View* bar = ref_barLook.Get()) seq->Join(Fade(bar->GetOrAddComponent<OpacityGroup>(), 1, kLookFadeTime));
  // Placed after the shrink and before the pause, so a tap counts during the whole 3 s wait. Left
  // alone, the notice is gone after 0.5 + 3 + 0.5 = 4 s.
  seq->AppendCallback([this] { is_windowFull = false; });
  seq->AppendInterval(NAIL_PAUSE);
  seq->OnComplete([this] { HideWindow(); });
}

void Window_Inform::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    Window_Inform* w = root->AddComponent<Window_Inform>();
    View* blank = ShellKit::Stretch(root.get(), "Blank");
    ShellKit::AddColor(blank, engine::Color::Clear(), true);
    w->m_btnBlank = blank;
    View* content = ShellKit::Stretch(root.get(), "Content");
    content->AddComponent<OpacityGroup>()->alpha = 0;
    w->m_content = content;

    View* body = ShellKit::Place(content, "WindowBody", {0.5f, 0.5f}, {WINDOW_FULL_SIZE, WINDOW_FULL_SIZE});
    // The clear image gives the body's button a surface to catch taps on, whichever look is
    // showing.
    engine::Image* catcher = ShellKit::AddColor(body, engine::Color::Clear(), true);
    auto* tap = body->AddComponent<engine::Button>();
    tap->targetGraphic = catcher;
    tap->onClick.Add(ShellKit::Call(w, &Window_Inform::OnClickWindow));
    w->ref_windowBody = body;

    // The bar: the kit's notice bar with the title from x 60.
    View* bar = ShellKit::Stretch(body, "Bar");
    bar->AddComponent<OpacityGroup>()->alpha = 0;
    ShellKit::AddSliced(bar, "Textures/UI/inform_bar", 56, 30, 36, 36);
    View* barText = ShellKit::Stretch(bar, "Title");
    // On the 410-wide bar this leaves 410 - 84 = 326 for the title; shifted by 18, it runs from x
    // 60 to 386.
    barText->Rect().sizeDelta = {-84, 0};
    barText->Rect().anchoredPosition = {18, 0};
    engine::Label* barTitle =
        ShellKit::AddLabel(barText, "", TypeScale::Label, Palette::Ink, TextAlign::MiddleLeft, true);
    barTitle->wrap = false;
    barTitle->truncate = true;
    w->ref_barLook = bar;
    w->ref_barTitle = barTitle;

    // The full panel: title, body text and the OK button.
    View* full = ShellKit::Stretch(body, "Full");
    full->AddComponent<OpacityGroup>();
    w->ref_fullLook = full;
    ShellKit::AddSliced(full, "Textures/UI/panel_small", 64, 64, 64, 76);
    ShellKit::MessageStyle style;
    // Measured from the top of the 540 panel, the title takes 44 to 114, the rule 124 to 128, the
    // text 138 to 362 and the button 380 to 484. A change to one size has to leave the others
    // room.
    style.titleSize = {460, 70};
    style.titleTop = 44;
    style.titleFont = TypeScale::Button;
    style.ruleSize = {400, 4};
    style.ruleTop = 124;
    style.textSize = {428, 224};
    style.textTop = 138;
    style.textFont = TypeScale::Small;
    style.lineSpacing = 1.05f;
    style.buttonSize = {280, 104};
    style.buttonBottom = 56;
    ShellKit::MessageBody m =
        ShellKit::BuildMessageBody(full, style, "", "", {{"ButtonOK", ShellKit::ButtonStyle::Primary, "确定"}});
    w->ref_title = m.title;
    w->ref_content = m.text;
    const ShellKit::KitButton& ok = m.buttons[0];
    ok.button->onClick.Add(ShellKit::Call(w, &Window_Inform::OnClickOK));
    w->ref_buttonText = ok.label;
    return root;
  });
}
