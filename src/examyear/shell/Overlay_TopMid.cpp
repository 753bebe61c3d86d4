/*
 * Shows a number on a plate and scrambles its digits on the way to a new value. ChangeNum uses the
 * label that the layout function stored and starts a tween whose callbacks rewrite the text.
 * m_change holds the latest run, so that the next call can stop it.
 */
#include "examyear/shell/Overlay_TopMid.h"

#include "engine/assets/Assets.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"

using engine::Tweens;
using engine::View;

void Overlay_TopMid::Init() {
  // Starts hidden above its place, transparent, so the first Open slides in.
  OwnGroup()->alpha = 0;
  GetView()->Rect().anchoredPosition.y = HIDDEN_Y;
}

void Overlay_TopMid::ChangeNum(int num) {
  engine::Label* label = ref_num.Get();
  if (!label) return;
  std::string target = std::to_string(num);
  if (label->Text() == target) return;
  // Without this the earlier run would go on writing its own number to the same label.
  if (m_change) m_change->Kill(false);
  engine::Handle<engine::Label> h = label;
  // The value itself is never shown; it only gives the tween something to drive. It is shared
  // because the getter and setter outlive this call.
  auto progress = std::make_shared<float>(0.0f);
  m_change = Tweens::To<float>([progress] { return *progress; }, [progress](float v) { *progress = v; }, 1.0f,
                               CHANGE_TIME, label)
                 ->SetEase(engine::Ease::Linear)
                 ->OnUpdate([h, target] {
                   engine::Label* l = h.Get();
                   if (!l) return;
                   std::string scrambled = target;
                   // Only digits change, so length and sign hold: -120 may show as -385.
                   for (char& c : scrambled)
                     if (c >= '0' && c <= '9') c = char('0' + engine::Random::Range(0, 10));
                   l->SetText(scrambled);
                 })
                 ->OnComplete([h, target] {
                   // The updates leave random digits behind, so the real number is written here.
                   if (engine::Label* l = h.Get()) l->SetText(target);
                 });
}

void Overlay_TopMid::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::OverlayPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Place({0.5f, 0.5f}, {480, 136}, {0, SHOWN_Y});
    root->Rect().pivot = {0.5f, 0.5f};
    Overlay_TopMid* o = root->AddComponent<Overlay_TopMid>();
    View* plate = ShellKit::Stretch(root.get(), "Plate");
    ShellKit::AddSliced(plate, "Textures/UI/toast", 56, 50, 56, 56);
    View* num = ShellKit::Stretch(plate, "Num");
    num->Rect().anchoredPosition = {0, 4};
    engine::Label* label = ShellKit::AddLabel(num, "0", 72, Palette::Gold, engine::TextAlign::MiddleCenter, true);
    label->wrap = false;
    o->ref_num = label;
    return root;
  });
}
