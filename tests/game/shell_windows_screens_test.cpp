// Pictures of every standard window, overlay and bar over a plain game
// screen, saved into the tests' output folder for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/widgets/Image.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/shell/FixedDirector.h"
#include "examyear/shell/Fixed_Inventory.h"
#include "examyear/shell/Fixed_Mansion.h"
#include "examyear/shell/Fixed_Operation.h"
#include "examyear/shell/Fixed_OperationSearch.h"
#include "examyear/shell/Overlay_Loading.h"
#include "examyear/shell/Overlay_Message.h"
#include "examyear/shell/Overlay_TopMid.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/Window_Ensure.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/Window_Message.h"
#include "examyear/modes/Window_MessageCard.h"
#include "examyear/shell/Window_Sample.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/shell/WindowDirector.h"
#include "shell_windows_world.h"

namespace {

// The world the pictures are taken in. The card tables are loaded first, because the card windows
// are given ids to look up, and a view stretched under the mission parent carries the game
// background.
struct Screens : ShellWindowsWorld {
  Screens() {
    LoadCardTables();
    engine::View* screen = ShellKit::Stretch(Project::s()->MissionParent(), "PlainScreen");
    ShellKit::AddImage(screen, "Textures/Backgrounds/game");
  }
  // Saves the frame and checks the file was written.
  void Shot(const std::string& name) {
    // An empty path means no picture was saved. The ASSERT leaves just this helper, so after a
    // failure the test goes on to the next picture.
    std::string path = h.Screenshot(name);
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  template <class T>
  void Reset() {
    // The 0.3 s lets the closing window disappear, so it does not show in the next picture.
    WindowDirector::s()->Close<T>(false);
    h.Advance(0.3f);
  }
};

}  // namespace

// One world serves the whole run, so a window left open would spoil the pictures after it. Nothing
// compares the images: the test fails when a file is not written, and the look is judged by eye.
TEST(ShellWindowsScreens, EveryStandardWindowOverAPlainScreen) {
  Screens s;
  auto& h = s.h;

  WindowDirector::s()->Open<Window_Inform>()->SetTitle("高三开学")->SetContent(
      "暑假结束，高三开始了。离高考还有九个多月。\n平时复习的日子里，九张卡中可以拿两张：上排是加分卡和效果卡，下面两排是科目卡。");
  h.Advance(0.6f);
  s.Shot("shell_window_inform");
  // Closed by hand instead of with Reset, whose 0.3 s is too short here: the notice shrinks into a
  // bar that stays for about 3 s. One second after closing falls inside that pause.
  WindowDirector::s()->Close<Window_Inform>(false);
  h.Advance(1.0f);
  s.Shot("shell_window_inform_bar");
  h.Advance(3.0f);  // the bar slides away

  WindowDirector::s()->Open<Window_Message>()->SetData("网络异常", "本游戏需要网络支持\n请查看网络是否连接正常")
      ->SetButton("重试", nullptr);
  h.Advance(0.6f);
  s.Shot("shell_window_message");
  s.Reset<Window_Message>();

  WindowDirector::s()->Open<Window_Ensure>()->SetData("前往好评",
                                                     "是否愿意给我们一个好评？\n您的支持是我们最大的动力", nullptr,
                                                     nullptr);
  h.Advance(0.6f);
  s.Shot("shell_window_ensure");
  s.Reset<Window_Ensure>();

  // One card of each kind. The type names the table the id is looked up in, so the two must match.
  const std::pair<CardModel, const char*> cards[] = {
      {CardModel("Res_0002", Enum_CardType::ResCard), "shell_window_messagecard_res"},
      {CardModel("Buff_0001", Enum_CardType::BuffCard), "shell_window_messagecard_buff"},
      {CardModel("Effect_0003", Enum_CardType::EffectCard), "shell_window_messagecard_effect"},
  };
  for (auto& [card, name] : cards) {
    WindowDirector::s()->Open<Window_MessageCard>()->SetData(card);
    h.Advance(0.6f);
    s.Shot(name);
    s.Reset<Window_MessageCard>();
  }
  // This form of SetData waits 1 s before it turns the card, so the picture at 0.6 s catches it
  // face down.
  WindowDirector::s()->Open<Window_MessageCard>()->SetData(Enum_CardType::ResCard, "Res_0005");
  h.Advance(0.6f);
  s.Shot("shell_window_messagecard_back");
  s.Reset<Window_MessageCard>();

  WindowDirector::s()->Open<Window_Setting>();
  h.Advance(0.6f);
  s.Shot("shell_window_setting");
  // Calling the handler flips the sound switch without a tap. With the return button hidden too,
  // one picture covers both changes.
  WindowDirector::s()->Get<Window_Setting>()->OnFuncSound();
  WindowDirector::s()->Get<Window_Setting>()->SetReturnTitle(false);
  h.Advance(0.1f);
  s.Shot("shell_window_setting_title_sound_off");
  s.Reset<Window_Setting>();

  WindowDirector::s()->Open<Window_Sample>();
  h.Advance(0.6f);
  s.Shot("shell_window_sample");
  s.Reset<Window_Sample>();

  // The messages start 0.8 s apart, so the first has risen and faded part of the way when the
  // second appears. A message lives about 2 s, hence the long wait after the picture.
  OverlayDirector::s()->Log("请填写姓名");
  h.Advance(0.8f);
  OverlayDirector::s()->Log("网络异常");
  h.Advance(0.1f);
  s.Shot("shell_overlay_log");
  h.Advance(2.0f);

  OverlayDirector::s()->Open<Overlay_Loading>();
  h.Advance(0.2f);
  s.Shot("shell_overlay_loading");
  OverlayDirector::s()->Close<Overlay_Loading>();

  OverlayDirector::s()->Open<Overlay_Message>()->SetData("提示", "确定要重新开始吗？")
      ->SetButtonYes("确定", nullptr)
      ->SetButtonNo("取消", nullptr);
  // The number scrambles for about half a second before it settles, so 0.6 s is enough to show
  // 750.
  OverlayDirector::s()->Open<Overlay_TopMid>()->ChangeNum(750);
  h.Advance(0.6f);
  s.Shot("shell_overlay_message_topmid");
  OverlayDirector::s()->Close<Overlay_Message>();
  OverlayDirector::s()->Close<Overlay_TopMid>();
  h.Advance(0.6f);

  Fixed_Operation* op = FixedDirector::s()->Open<Fixed_Operation>();
  op->SetBtnSub(true, "重新抽取");
  op->SetBtnMainIcon(engine::Assets::Sprite("Textures/UI/icon_settings"), "确定");
  FixedDirector::s()->Open<Fixed_Mansion>();
  h.Advance(0.6f);
  s.Shot("shell_fixed_operation_mansion");
  // No wait is needed before the next bar opens: a closing operation bar is gone after 0.4 s, and
  // the picture comes at 0.6 s.
  FixedDirector::s()->CloseAllActive();
  FixedDirector::s()->Open<Fixed_OperationSearch>();
  h.Advance(0.6f);
  s.Shot("shell_fixed_operationsearch");
  FixedDirector::s()->CloseAllActive();
  FixedDirector::s()->Open<Fixed_Inventory>();
  h.Advance(0.6f);
  s.Shot("shell_fixed_inventory");
}
