#pragma once
// Window_MessagePrivacy: the privacy consent window the title opens on a
// start attempt while Save_Status::record_privacy is false.
// - "阅读全文" (OnButtonRead) opens the privacy policy (the setting
//   PRIVACY_URL_SETTING) in the browser; the window stays.
// - "同意" (OnButtonAgree) sets record_privacy and saves the save file at
//   once, then closes. A save that fails is logged and a notice says so;
//   the consent then holds until the program quits (it is in memory).
// - "不同意" (OnButtonReturn) closes; nothing is saved.
//
// Layout "Prefabs/Windows/Window_MessagePrivacy": the message window (title,
// text, the three buttons ButtonReturn, ButtonRead, ButtonAgree).
#include <string_view>

#include "examyear/shell/WindowNormal.h"

class Window_MessagePrivacy : public WindowNormal {
 public:
  static constexpr std::string_view TypeName = "Window_MessagePrivacy";
  static constexpr std::string_view PRIVACY_URL_SETTING = "privacy_policy_url";
  static constexpr const char* SAVE_FAILED_NOTICE = "同意已记录，但存档保存失败，下次启动时需再次确认";

  void Open() override;
  void OnButtonRead();
  void OnButtonAgree();
  void OnButtonReturn();

  static void RegisterLayout();
};
