/*
 * Fills the certificate for one school, stores the run when it counts as a record, and leads the
 * player out to the title, to the store page or back to the school list. Start must come before
 * SetData, which reads the name and the time from the state it was given. Two flags steer the
 * restart button: record_commented lives in the save file, try_ask_comment only for one opening.
 * The layout hangs everything printed on the certificate under the panel that is later saved as a
 * picture, and the buttons outside it.
 */
#include "examyear/exam/Window_Graduate.h"

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/Settings.h"
#include "examyear/exam/CertificatePicture.h"
#include "examyear/net/TimeManager.h"
#include "examyear/run/ExamRules.h"
#include "examyear/run/GameData.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/shell/WindowDirector.h"
#include "examyear/shell/Window_Ensure.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

namespace {
constexpr engine::Color kSealRed = engine::Color::FromRGB(0xC8322B);
constexpr engine::Color kTitleRed = engine::Color::FromRGB(0xB83A2A);
}  // namespace

void Window_Graduate::Open() {
  // Cleared on each opening, so a player who said no, went back and chose another school is asked
  // once more, as long as record_commented is still false in the save.
  try_ask_comment = false;
  WindowNormal::Open();
  PlayOpenSound();
}

// Needs the state from Start; without it the labels, the save and the seal are all left untouched.
// The window keeps only a pointer to that state, so the state has to outlive its use here.
void Window_Graduate::SetData(const std::string& univName) {
  if (!m_status) {
    engine::Log::Error("[Window_Graduate.SetData] the certificate was opened without a run state.");
    return;
  }
  const GameStatus& s = *m_status;
  // The school stands in three places: the heading, the signature and the seal. A label that is
  // not set is skipped.
  for (auto* label : {ref_univNameOuter.Get(), ref_univNameInner.Get(), ref_univSealName.Get()})
    if (label) label->SetText(univName);
  if (engine::Label* l = ref_playerName.Get()) l->SetText(s.playerName);
  // The clock is read once, so the printed date and the stored record are worked out from the same
  // moment.
  int32_t now = TimeManager::WorldTimeNow();
  if (engine::Label* l = ref_dateText.Get()) l->SetText(ExamRules::CertificateDate(s.timestamp, now));
  Savefile<Save_Status>& save = GameData::GetSave<Save_Status>();
  // The file is written only when RecordRun reports a change. This runs for every school chosen,
  // and as ties replace the stored best, a second choice in the same run can put its school in
  // place of the first.
  if (ExamRules::RecordRun(save.Data, s, univName, now)) save.Save();
  // The seal is stamped on once the window has grown in.
  if (engine::OpacityGroup* seal = ref_sealGroup.Get()) {
    // The starting pose is set at once, invisible and at 1.6 times the size, because both tweens
    // wait 0.45 before they begin; without it the finished seal would show during the delay.
    seal->alpha = 0;
    View* v = seal->GetView();
    v->Rect().localScale = {1.6f, 1.6f, 1};
    // SetData can run again on the same window, so tweens left on this view are ended before new
    // ones start; otherwise two could drive the same scale.
    engine::Tweens::Kill(v);
    // The fade runs from 0.45 to 0.65 and the shrinking from 0.45 to 0.70, so the seal is fully
    // visible just before it reaches its final size.
    engine::Tweens::Scale(v, 1.0f, 0.25f)->SetDelay(0.45f)->SetEase(engine::Ease::InQuad);
    GameBase::Fade(seal, 1, 0.2f)->SetDelay(0.45f);
  }
}

void Window_Graduate::GoToTitle() {
  // Leaving is reported only when the screen change succeeds; if it fails the player is still in
  // the game and counts as such.
  if (MissionDirector::s()->Goto(TITLE_SCREEN)) AntiAddictionGate::LeaveGame();
}

void Window_Graduate::OnRestart() {
  const Save_Status& save = GameData::GetSave<Save_Status>().Data;
  // With both flags false the first press falls through to the question below. After a "no",
  // try_ask_comment is true and the next press takes this branch.
  if (save.record_commented || try_ask_comment) {
    // The way out does not depend on the video: a refused or failed one
    // must not keep the player here.
    if (m_status)
      AdDirector::s()->RequestAdReward(
          *m_status, [] { GoToTitle(); }, [] { GoToTitle(); });
    else
      GoToTitle();
    return;
  }
  // Set before the question is opened, so that even if the window does not open, the next press
  // goes on to the video and the title.
  try_ask_comment = true;
  // The callbacks hold a handle instead of this, and test it, because they run later, when the
  // certificate may no longer exist.
  engine::Handle<Window_Graduate> self = this;
  if (Window_Ensure* ensure = WindowDirector::s()->Open<Window_Ensure>())
    ensure->SetData(
        "前往好评", "是否愿意给我们一个好评？\n您的支持是我们最大的动力",
        [self] {
          if (Window_Graduate* w = self.Get()) w->ButtonYes_VisitStoreReview();
        },
        [self] {
          if (Window_Graduate* w = self.Get()) w->ButtonNo();
        });
}

// Answers "yes" to the question. The review is marked and saved before the page is opened, so a
// missing setting or a failed link still counts as reviewed, and the player goes to the title
// without a video.
void Window_Graduate::ButtonYes_VisitStoreReview() {
  Savefile<Save_Status>& save = GameData::GetSave<Save_Status>();
  save.Data.record_commented = true;
  save.Save();
  std::string url = Settings::GetString(REVIEW_URL_SETTING, "");
  std::string error;
  if (url.empty())
    engine::Log::Warning("[Window_Graduate.ButtonYes_VisitStoreReview] the setting " + std::string(REVIEW_URL_SETTING) +
                         " is missing.");
  else if (!engine::Platform::OpenURL(url, &error))
    engine::Log::Error("[Window_Graduate.ButtonYes_VisitStoreReview] " + error);
  WindowDirector::s()->Close<Window_Ensure>(false);
  GoToTitle();
}

// Only the question closes. The certificate stays, and as try_ask_comment remains true the next
// restart does not ask again.
void Window_Graduate::ButtonNo() { WindowDirector::s()->Close<Window_Ensure>(false); }

void Window_Graduate::OnSavePicture() {
  View* certificate = ref_cover.Get();
  std::string path = CertificatePicture::Save(certificate, TimeManager::WorldTimeNow());
  OverlayDirector* overlay = OverlayDirector::s();
  // An empty path is how a failed save is reported; the player gets a notice and stays on the
  // certificate.
  if (path.empty()) {
    overlay->Log("通知书保存失败");
    return;
  }
  // The notice names the folder in the game's data and the file; the log
  // line the whole path.
  engine::Log::Info("[Window_Graduate.OnSavePicture] " + path);
  overlay->Log("通知书已保存到 " + std::string(CertificatePicture::FOLDER) + "/" +
               std::filesystem::path(path).filename().string());
}

void Window_Graduate::OnClose() { WindowDirector::s()->Close<Window_Graduate>(false); }

void Window_Graduate::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    ShellKit::WindowFrame f = ShellKit::BuildWindowFrame(std::string(TypeName), CERTIFICATE_SIZE, {0, 130});
    Window_Graduate* w = f.root->AddComponent<Window_Graduate>();
    w->m_btnBlank = f.blank;
    w->m_content = f.content;
    View* cert = f.panel;  // the certificate: the view the picture is drawn from
    cert->SetName("Certificate");
    // The panel itself serves as the picture's source, so a view added under cert appears in the
    // saved image, while one added under f.content does not.
    w->ref_cover = cert;
    ShellKit::AddImage(cert, "Textures/Exam/certificate");

    View* title = ShellKit::Place(cert, "Title", {0.5f, 1}, {700, 90}, {0, -280});
    ShellKit::AddLabel(title, "录取通知书", 68, kTitleRed, TextAlign::MiddleCenter, true);
    View* outer = ShellKit::Place(cert, "UnivNameOuter", {0.5f, 1}, {720, 90}, {0, -400});
    w->ref_univNameOuter = ShellKit::AddLabel(outer, "", 56, Palette::Ink, TextAlign::MiddleCenter, true);
    // "<name> 同学：" on the ruled line, the name ending just left of the middle.
    View* player = ShellKit::Place(cert, "PlayerName", {0, 1}, {380, 80}, {90, -535});
    // 46 px: the longest name (eight CJK letters) fits the line inside the border.
    engine::Label* playerLabel = ShellKit::AddLabel(player, "", 46, Palette::Ink, TextAlign::MiddleRight, true);
    // Keeps the name on its single ruled line; a wrapped name would break into a second one.
    playerLabel->wrap = false;
    w->ref_playerName = playerLabel;
    // The name's box starts at 90 and is 380 wide, so it ends at 470; starting here at 482 leaves
    // a gap of 12. Moving or widening one box means moving the other.
    View* dear = ShellKit::Place(cert, "Dear", {0, 1}, {240, 80}, {482, -535});
    ShellKit::AddLabel(dear, "同学：", TypeScale::Button, Palette::InkSoft, TextAlign::MiddleLeft);
    View* mail = ShellKit::Place(cert, "MailText", {0.5f, 1}, {640, 150}, {0, -650});
    engine::Label* mailText = ShellKit::AddLabel(mail, "恭喜你通过高考，被我校录取。\n请于九月凭本通知书到校报到。", 38,
                                                 Palette::InkSoft, TextAlign::UpperLeft);
    mailText->lineSpacing = 1.4f;
    w->ref_graduateMailText = mailText;
    View* inner = ShellKit::Place(cert, "UnivNameInner", {1, 1}, {600, 70}, {-120, -880});
    w->ref_univNameInner = ShellKit::AddLabel(inner, "", 42, Palette::Ink, TextAlign::MiddleRight, true);
    View* date = ShellKit::Place(cert, "Date", {1, 1}, {400, 60}, {-120, -1040});
    w->ref_dateText = ShellKit::AddLabel(date, "", 36, Palette::InkSoft, TextAlign::MiddleRight);

    // The seal is stamped over the school's signature.
    View* seal = ShellKit::Place(cert, "Seal", {1, 1}, {240, 240}, {-160, -790});
    ShellKit::AddImage(seal, "Textures/Exam/seal");
    View* sealName = ShellKit::Place(seal, "Name", {0.5f, 0.5f}, {170, 50}, {0, -46});
    engine::Label* sealLabel = ShellKit::AddLabel(sealName, "", 24, kSealRed, TextAlign::MiddleCenter, true);
    sealLabel->wrap = false;
    w->ref_univSealName = sealLabel;
    // The group sits on the seal's own view, so one alpha fades the stamp image and the school
    // name inside it together.
    w->ref_sealGroup = seal->AddComponent<engine::OpacityGroup>();

    // Three buttons of 320 centred at -350, 0 and 350 leave gaps of 30 and span 1020 of the row's
    // 1040.
    View* buttons = ShellKit::Place(f.content, "Buttons", {0.5f, 0}, {1040, 140}, {0, 70});
    ShellKit::KitButton close = ShellKit::AddButton(buttons, "ButtonClose", ShellKit::ButtonStyle::Secondary,
                                                    {0.5f, 0.5f}, {320, 130}, {-350, 0}, "换一所");
    close.button->onClick.Add(ShellKit::Call(w, &Window_Graduate::OnClose));
    ShellKit::KitButton save = ShellKit::AddButton(buttons, "ButtonSave", ShellKit::ButtonStyle::Secondary,
                                                   {0.5f, 0.5f}, {320, 130}, {0, 0}, "保存图片");
    save.button->onClick.Add(ShellKit::Call(w, &Window_Graduate::OnSavePicture));
    ShellKit::KitButton restart = ShellKit::AddButton(buttons, "ButtonRestart", ShellKit::ButtonStyle::Primary,
                                                      {0.5f, 0.5f}, {320, 130}, {350, 0}, "重新开始");
    restart.button->onClick.Add(ShellKit::Call(w, &Window_Graduate::OnRestart));
    return std::move(f.root);
  });
}
