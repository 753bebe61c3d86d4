/*
 * Fades in the declaration's lines one by one and then lets a tap through to the title if there is
 * a network. Open resets both flags and builds a sequence that ends in OnComplete, which alone
 * sets isCompleted; until then OnClickScreen ignores taps. The tap and the retry button both end
 * in GoTitle, where has_gone lets only the first of them through. The layout fills ref_lines in
 * the order in which Open fades them.
 */
#include "examyear/screens/Mission_Declaration.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/data/GamePath.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Message.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::View;

void Mission_Declaration::Open() {
  MissionBase::Open();
  // Reset here and not only at construction, so that opening the screen again plays the
  // presentation from the start and allows the move once more.
  isCompleted = false;
  has_gone = false;
  engine::SequencePtr seq = RestartSequence();
  for (auto& h : ref_lines)
    if (engine::OpacityGroup* g = h.Get()) {
      // The alpha drops to 0 at once, while the fade is only queued; otherwise the later lines
      // would stand in full view until their turn. Four lines at 0.45 s each put OnComplete at
      // about 1.8 s.
      g->alpha = 0;
      seq->Append(Fade(g, 1, LINE_SECONDS));
    }
  if (engine::OpacityGroup* p = ref_prompt.Get()) p->alpha = 0;
  seq->AppendCallback(ShellKit::Call(this, &Mission_Declaration::OnComplete));
}

void Mission_Declaration::OnComplete() {
  isCompleted = true;
  // The prompt breathes until the screen goes.
  if (engine::OpacityGroup* p = ref_prompt.Get()) {
    p->alpha = 1;
    // Minus one loops without end, and Yoyo runs back and forth: 1 to 0.35 in 0.9 s, then up
    // again. The lambdas hold the bare pointer p, so the tween must not outlive the group.
    engine::Tweens::To<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, 0.35f, 0.9f, p)
        ->SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void Mission_Declaration::OnClickScreen() {
  if (!isCompleted) return;
  engine::NetworkReachability state = engine::Platform::Reachability();
  engine::Log::Info(std::string("[Mission_Declaration.OnClickScreen]# ") + engine::Platform::ReachabilityName(state));
  // Only NotReachable stops the tap; every other state counts as a network.
  if (state == engine::NetworkReachability::NotReachable) {
    if (Window_Message* w = WindowDirector::s()->Open<Window_Message>()) {
      w->SetData("网络异常", "本游戏需要网络支持\n请查看网络是否连接正常");
      w->SetButton("重试", ShellKit::Call(this, &Mission_Declaration::OnButtonCheckNetwork));
    }
    return;
  }
  GoTitle();
}

// Asks for the state anew, since the connection may have changed while the message was open. Still
// offline, it shows a short notice and stays on this screen.
void Mission_Declaration::OnButtonCheckNetwork() {
  if (!engine::Platform::IsNetworkReachable()) {
    OverlayDirector::s()->Log("请查看网络连接是否正常");
    return;
  }
  GoTitle();
}

void Mission_Declaration::GoTitle() {
  // A second tap, or a tap and a retry, can arrive before the screen is replaced; without the flag
  // each would start its own move.
  if (has_gone) return;
  has_gone = true;
  MissionDirector::s()->Goto<Mission_Title>();
}

void Mission_Declaration::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    auto* screen = root->AddComponent<Mission_Declaration>();
    ShellKit::AddImage(ShellKit::Stretch(root.get(), "Background"), "Textures/Backgrounds/logo");
    View* content = ShellKit::Stretch(root.get(), "Content");
    screen->m_content = content;
    View* card = ShellKit::Place(content, "Card", {0.5f, 0.5f}, {900, 1000}, {0, 60});
    ShellKit::AddSliced(card, "Textures/UI/panel", 64, 64, 64, 76);
    View* title = ShellKit::Place(card, "Title", {0.5f, 1}, {780, 90}, {0, -70});
    ShellKit::AddLabel(title, "游戏声明", TypeScale::Heading, Palette::Ink, engine::TextAlign::MiddleCenter, true);
    View* rule = ShellKit::Place(card, "Rule", {0.5f, 1}, {620, 6}, {0, -178});
    ShellKit::AddColor(rule, Palette::Sunrise, false);
    static constexpr const char* kLines[] = {
        "本游戏是一部虚构作品。",
        "游戏中的人物、学校与事件均为虚构，\n如有雷同，纯属巧合。",
        "游戏中的分数、排名与录取结果\n仅供娱乐，不作为任何升学参考。",
        "学习要紧，适度游戏，\n愿你的这一年不留遗憾。",
    };
    // The y offset of the next line's top edge, counted down from the card's top. Each step takes
    // off the line's height and a gap of 44, so the four lines start at -230, -344, -518 and -692.
    float top = -230;
    int index = 0;
    for (const char* line : kLines) {
      // Heights exist for one and for two rows only, so a text with a second line break would need
      // a case of its own.
      const bool two = std::string_view(line).find('\n') != std::string_view::npos;
      const float height = two ? 130 : 70;
      View* v = ShellKit::Place(card, "Line" + std::to_string(index++), {0.5f, 1}, {780, height}, {0, top});
      engine::Label* l = ShellKit::AddLabel(v, line, TypeScale::Body, Palette::InkSoft, engine::TextAlign::UpperCenter);
      l->lineSpacing = 1.3f;
      screen->ref_lines.push_back(v->AddComponent<engine::OpacityGroup>());
      top -= height + 44;
    }
    View* prompt = ShellKit::Place(content, "Prompt", {0.5f, 0}, {800, 80}, {0, 180});
    ShellKit::AddLabel(prompt, "点击屏幕继续", TypeScale::Button, Palette::Sunrise, engine::TextAlign::MiddleCenter, true);
    screen->ref_prompt = prompt->AddComponent<engine::OpacityGroup>();

    // Fully transparent but set to take taps, and added last so that it lies over the card and the
    // prompt.
    View* catcher = ShellKit::Stretch(root.get(), "Screen");
    ShellKit::AddColor(catcher, Palette::WithAlpha(Palette::White, 0), true);
    catcher->AddComponent<engine::Button>()->onClick.Add(ShellKit::Call(screen, &Mission_Declaration::OnClickScreen));
    return root;
  });
}
