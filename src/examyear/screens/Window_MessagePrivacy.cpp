/*
 * Shows the privacy text and records the player's consent. RegisterLayout binds the three buttons;
 * reading leaves the window open, while the other two close it. No result is returned to the
 * opener: the answer is the record_privacy flag in the save data.
 */
#include "examyear/screens/Window_MessagePrivacy.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/Settings.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"

void Window_MessagePrivacy::Open() {
  WindowNormal::Open();
  UIAudioManager::PlaySound("OpenWindow");
}

void Window_MessagePrivacy::OnButtonRead() {
  // A missing setting and an empty one are treated alike: a warning is logged and the browser is
  // not opened.
  std::string url = Settings::GetString(PRIVACY_URL_SETTING, "");
  if (url.empty()) {
    engine::Log::Warning("[Window_MessagePrivacy.OnButtonRead] the setting " + std::string(PRIVACY_URL_SETTING) +
                         " is missing.");
    return;
  }
  std::string error;
  if (!engine::Platform::OpenURL(url, &error)) engine::Log::Error("[Window_MessagePrivacy.OnButtonRead] " + error);
}

void Window_MessagePrivacy::OnButtonAgree() {
  Savefile<Save_Status>& save = GameData::GetSave<Save_Status>();
  // save is a reference into GameData, so the consent counts in memory even when the write below
  // fails.
  save.Data.record_privacy = true;
  if (!save.Save()) {
    engine::Log::Error("[Window_MessagePrivacy.OnButtonAgree] the consent could not be saved; it holds until the "
                       "program quits.");
    OverlayDirector::s()->Log(SAVE_FAILED_NOTICE);
  }
  // Reached after a failed save as well, so a write error does not keep the player in this window.
  WindowDirector::s()->Close<Window_MessagePrivacy>(false);
}

void Window_MessagePrivacy::OnButtonReturn() { WindowDirector::s()->Close<Window_MessagePrivacy>(false); }

void Window_MessagePrivacy::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::MessageStyle style;
    style.titleSize = {780, 80};
    style.textSize = {740, 520};
    style.textTop = 160;
    style.textFont = TypeScale::Label;
    style.lineSpacing = 1.45f;
    // Three buttons of 240 at a step of 262 leave gaps of 22 and span 2 * 262 + 240 = 764, which
    // fits the window's width of 900.
    style.buttonSize = {240, 120};
    style.buttonStep = 262;
    ShellKit::MessageWindow m = ShellKit::BuildMessageWindow(
        std::string(TypeName), {900, 900}, style, "用户隐私保护提示",
        "感谢你选择本游戏！\n"
        "我们非常重视你的个人信息保护：\n"
        "· 不收集姓名、身份证号、手机号等个人信息；\n"
        "· 考生姓名与游戏记录只保存在本机；\n"
        "· 实名认证与防沉迷服务只用于保护未成年人。\n"
        "请阅读《隐私政策》全文，\n"
        "点击“同意”即表示你已阅读并同意其中的内容。",
        {{"ButtonReturn", ShellKit::ButtonStyle::Secondary, "不同意"},
         {"ButtonRead", ShellKit::ButtonStyle::Secondary, "阅读全文"},
         {"ButtonAgree", ShellKit::ButtonStyle::Primary, "同意"}});
    auto* w = m.frame.root->AddComponent<Window_MessagePrivacy>();
    w->m_btnBlank = m.frame.blank;
    w->m_content = m.frame.content;
    if (m.body.text) m.body.text->alignment = engine::TextAlign::UpperLeft;
    // The indexes follow the button list passed above: 0 is ButtonReturn, 1 ButtonRead, 2
    // ButtonAgree. Reorder both together, or a caption gets another button's action.
    m.body.buttons[0].button->onClick.Add(ShellKit::Call(w, &Window_MessagePrivacy::OnButtonReturn));
    m.body.buttons[1].button->onClick.Add(ShellKit::Call(w, &Window_MessagePrivacy::OnButtonRead));
    m.body.buttons[2].button->onClick.Add(ShellKit::Call(w, &Window_MessagePrivacy::OnButtonAgree));
    // root is a member of m, so it is not moved implicitly on return. The view itself stays in
    // place, which keeps w and the bound clicks valid.
    return std::move(m.frame.root);
  });
}
