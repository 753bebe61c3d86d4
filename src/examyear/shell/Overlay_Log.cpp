/*
 * Builds the notice's layout, fits it to its text and floats it away. SetLog sets the text and
 * widths, while Start runs the slide and the fade, and the end of the slide destroys the view. The
 * element thus ends its own life, and its creator need not close it.
 */
#include "examyear/shell/Overlay_Log.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::Ease;
using engine::Tweens;
using engine::View;

namespace {
constexpr float kMinWidth = 420;
constexpr float kMaxWidth = 1000;
constexpr float kPadding = 72;  // each side of the text
constexpr float kHeight = 110;
}  // namespace

void Overlay_Log::SetLog(const std::string& text) {
  engine::Label* label = logText.Get();
  if (!label) return;
  label->SetText(text);
  // The pill hugs the text, within the screen's width.
  if (View* bg = ref_background.Get()) {
    // A text 500 wide gives a pill of 500 + 144 = 644; one 200 wide gives 344, raised to 420,
    // which leaves the label 276.
    float w = std::clamp(label->PreferredSize(0).x + 2 * kPadding, kMinWidth, kMaxWidth);
    bg->Rect().sizeDelta.x = w;
    label->GetView()->Rect().sizeDelta.x = w - 2 * kPadding;
  }
}

void Overlay_Log::Start() {
  View* v = GetView();
  engine::OpacityGroup* group = v->GetOrAddComponent<engine::OpacityGroup>();
  // The tween's callback may outlive the element, so it holds a handle and does nothing once the
  // notice is gone.
  engine::Handle<Overlay_Log> self = this;
  Tweens::Fade(group, 0, duration)->SetEase(Ease::InCubic);
  Tweens::AnchorPosY(v, posY, duration)->SetEase(Ease::InQuint)->OnComplete([self] {
    Overlay_Log* log = self.Get();
    if (!log) return;
    View* view = log->GetView();
    // The fade lasts as long as the slide and may not have finished yet, so the tweens on both
    // targets are stopped before the view is destroyed.
    Tweens::Kill(view);
    Tweens::Kill(static_cast<const engine::Object*>(view->GetComponent<engine::OpacityGroup>()));
    View::Destroy(view);
  });
}

void Overlay_Log::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::OverlayPath) + "Overlay_Log", [] {
    auto root = std::make_unique<View>("Overlay_Log");
    root->Rect().Place({0.5f, 0.5f}, {kMaxWidth, kHeight});
    // Touches pass through the notice to the screen below it.
    root->AddComponent<engine::OpacityGroup>()->blocksRaycasts = false;
    Overlay_Log* log = root->AddComponent<Overlay_Log>();
    View* bg = ShellKit::Place(root.get(), "Background", {0.5f, 0.5f}, {kMinWidth, kHeight});
    ShellKit::AddSliced(bg, "Textures/UI/toast", 56, 50, 56, 56);
    log->ref_background = bg;
    View* text = ShellKit::Place(bg, "Text", {0.5f, 0.5f}, {kMinWidth - 2 * kPadding, kHeight}, {0, 3});
    engine::Label* label = ShellKit::AddLabel(text, "", TypeScale::Body, Palette::White);
    // The pill follows its text in width only; its height is fixed, so the text must not wrap.
    label->wrap = false;
    log->logText = label;
    return root;
  });
}
