// The opening screens and the consent window: the chain logo → notice →
// declaration → title, the network check and its retry, and the privacy
// window's three buttons with the consent saved at once.
#include <filesystem>

#include "engine/scene/View.h"
#include "engine/widgets/Label.h"
#include "examyear/screens/Mission_AdDeclaration.h"
#include "examyear/screens/Mission_Declaration.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/screens/OpeningScreen.h"
#include "examyear/screens/Window_MessagePrivacy.h"
#include "examyear/shell/Window_Message.h"
#include "screens_world.h"

using screens_world::ScreensWorld;

namespace {

class Opening : public ScreensWorld {};

// An opening screen that counts its moves instead of making them.
class CountingScreen : public OpeningScreen {
 public:
  static constexpr std::string_view TypeName = "CountingScreen";
  int moves = 0;

 protected:
  void GoNext() override { ++moves; }
};

}  // namespace

TEST_F(Opening, LogoAndNoticeMoveOnOnceByTapOrAnimationEnd) {
  MissionDirector::s()->Goto<Mission_Logo>();
  h->Advance(0.6f);
  ASSERT_TRUE(Current<Mission_Logo>());
  // Two taps: one move.
  ASSERT_TRUE(h->Tap("GameManager/Camera/Project/MissionParent/Mission_Logo/Screen")) << h->LastError();
  h->TapAt({540, 960});
  h->Advance(0.6f);
  ASSERT_TRUE(Current<Mission_AdDeclaration>());
  // Left alone, the notice moves on when its animation ends.
  h->Advance(Mission_AdDeclaration::HOLD_SECONDS + OpeningScreen::FADE_IN_SECONDS + OpeningScreen::FADE_OUT_SECONDS);
  h->Advance(0.6f);
  EXPECT_TRUE(Current<Mission_Declaration>());

  // A tap and the animation's end (in either order) move on once; each
  // opening clears the flag.
  engine::View v("Counting");
  v.SetActive(true);
  auto* screen = v.AddComponent<CountingScreen>();
  screen->OnClickScreen();
  screen->OnCutScreen();
  screen->OnClickScreen();
  EXPECT_EQ(screen->moves, 1);
  screen->Open();
  EXPECT_FALSE(screen->isInterrupted);
  screen->OnCutScreen();
  screen->OnClickScreen();
  EXPECT_EQ(screen->moves, 2);
}

TEST_F(Opening, DeclarationWaitsForItsPresentationAndTheNetwork) {
  Mission_Declaration* d = MissionDirector::s()->Goto<Mission_Declaration>();
  h->Advance(0.5f);
  ASSERT_TRUE(Current<Mission_Declaration>());
  const std::string screen = "GameManager/Camera/Project/MissionParent/Mission_Declaration/Screen";
  // During the presentation a tap does nothing, not even a log line.
  h->Log().Clear();
  ASSERT_TRUE(h->Tap(screen)) << h->LastError();
  EXPECT_FALSE(d->isCompleted);
  EXPECT_FALSE(Logged("[Mission_Declaration.OnClickScreen]"));

  // Offline after the presentation: the message and its retry.
  engine::Platform::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  h->Advance(Mission_Declaration::LINE_SECONDS * 4 + 0.1f);
  ASSERT_TRUE(d->isCompleted);
  ASSERT_TRUE(h->Tap(screen));
  EXPECT_TRUE(Logged("[Mission_Declaration.OnClickScreen]# NotReachable"));
  h->Advance(0.6f);
  Window_Message* m = Shown<Window_Message>();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->ref_title->Text(), "网络异常");
  EXPECT_EQ(m->ref_content->Text(), "本游戏需要网络支持\n请查看网络是否连接正常");
  EXPECT_EQ(m->ref_buttonText->Text(), "重试");
  const std::string retry = "GameManager/Camera/Project/WindowParent/Window_Message/Content/Panel/ButtonYes";
  h->Log().Clear();
  ASSERT_TRUE(h->Tap(retry)) << h->LastError();
  EXPECT_EQ(Notices("请查看网络连接是否正常"), 1);
  h->Advance(0.6f);
  EXPECT_TRUE(Current<Mission_Declaration>());
  EXPECT_TRUE(Shown<Window_Message>());

  // The network is back (by mobile data): the retry goes to the title, once.
  engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaMobileData);
  ASSERT_TRUE(h->Tap(retry));
  EXPECT_TRUE(d->has_gone);
  d->OnClickScreen();
  d->OnButtonCheckNetwork();
  h->Advance(0.6f);
  EXPECT_TRUE(Current<Mission_Title>());
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, std::vector<std::string>{"Mission_Title"});
}

TEST_F(Opening, PrivacyWindowSavesTheConsentAtOnceOnAgree) {
  auto* w = static_cast<Window_MessagePrivacy*>(WindowDirector::s()->Open("Window_MessagePrivacy"));
  ASSERT_TRUE(w);
  h->Advance(0.6f);
  const std::string panel = "GameManager/Camera/Project/WindowParent/Window_MessagePrivacy/Content/Panel/";
  // Reading keeps the window open; the address is a setting, http(s) only.
  Settings::Set(Window_MessagePrivacy::PRIVACY_URL_SETTING, "file:///etc/passwd");
  h->Log().Clear();
  ASSERT_TRUE(h->Tap(panel + "ButtonRead")) << h->LastError();
  EXPECT_TRUE(h->Log().Contains(engine::LogLevel::Error, "[Window_MessagePrivacy.OnButtonRead]"));
  EXPECT_TRUE(Shown<Window_MessagePrivacy>());
  // Declining saves nothing.
  ASSERT_TRUE(h->Tap(panel + "ButtonReturn"));
  h->Advance(0.3f);
  EXPECT_FALSE(Shown<Window_MessagePrivacy>());
  EXPECT_FALSE(Save().record_privacy);
  EXPECT_EQ(SaveFileText().find("\"record_privacy\": true"), std::string::npos);
  // Agreeing saves at once.
  WindowDirector::s()->Open("Window_MessagePrivacy");
  h->Advance(0.6f);
  ASSERT_TRUE(h->Tap(panel + "ButtonAgree"));
  EXPECT_TRUE(Save().record_privacy);
  EXPECT_NE(SaveFileText().find("\"record_privacy\": true"), std::string::npos) << SaveFileText();
  h->Advance(0.3f);
  EXPECT_FALSE(Shown<Window_MessagePrivacy>());
}

TEST_F(Opening, AFailedConsentSaveHoldsUntilTheProgramQuitsAndSaysSo) {
  // The save folder is gone and a file stands in its place: every save fails.
  std::filesystem::remove_all(SaveFolder());
  ASSERT_TRUE(engine::Platform::WriteFile(SaveFolder().string(), "not a folder"));
  WindowDirector::s()->Open("Window_MessagePrivacy");
  h->Advance(0.6f);
  h->Log().Clear();
  ASSERT_TRUE(h->Tap("GameManager/Camera/Project/WindowParent/Window_MessagePrivacy/Content/Panel/ButtonAgree"));
  EXPECT_TRUE(h->Log().Contains(engine::LogLevel::Error, "[Window_MessagePrivacy.OnButtonAgree]"));
  EXPECT_EQ(Notices(Window_MessagePrivacy::SAVE_FAILED_NOTICE), 1);
  EXPECT_TRUE(Save().record_privacy);  // this program run goes on as agreed
}
