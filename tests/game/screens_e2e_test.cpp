// The way in, by taps: logo, notice, declaration, the title with the
// server's region, consent declined then given, the play permission, the
// start screen's checks, an avatar, a Chinese name typed through the IME, a
// random name, and the first node of the run with the server's region and
// time. Then a second program start (no consent asked again) and an offline
// declaration. Screenshots of each screen go to the tests' output folder.
#include <SDL.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextInput.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/screens/Mission_AdDeclaration.h"
#include "examyear/screens/Mission_Declaration.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/screens/Prop_Profile.h"
#include "examyear/screens/Window_MessagePrivacy.h"
#include "examyear/screens/Window_Profiles.h"
#include "examyear/shell/Window_Message.h"
#include "screens_world.h"

using screens_world::ScreensWorld;

namespace {

const std::string kScreens = "GameManager/Camera/Project/MissionParent/";
const std::string kWindows = "GameManager/Camera/Project/WindowParent/";

class WayIn : public ScreensWorld {
 protected:
  std::string InitialSave() override { return R"({"record_tutorial": true})"; }

  bool TapPath(const std::string& path) {
    bool ok = h->Tap(path);
    EXPECT_TRUE(ok) << h->LastError();
    return ok;
  }
  // The IME composes, then commits.
  void Compose(const char* composing, const char* committed) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, composing, sizeof(e.edit.text) - 1);
    e.edit.start = static_cast<Sint32>(std::strlen(composing));
    engine::Input::HandleEvent(e);
    h->Step();
    SDL_Event c{};
    c.type = SDL_TEXTINPUT;
    std::strncpy(c.text.text, committed, sizeof(c.text.text) - 1);
    engine::Input::HandleEvent(c);
    h->Step();
  }
  // From the declaration's tap to the title, the presentation waited out.
  void ThroughTheDeclaration() {
    h->Advance(Mission_Declaration::LINE_SECONDS * 4 + 0.2f);
    TapPath(kScreens + "Mission_Declaration/Screen");
    h->Advance(0.5f);
  }
};

}  // namespace

TEST_F(WayIn, FromTheLogoToTheFirstNodeByTaps) {
  GameStatus& s = GameData::Status();
  MissionDirector::s()->Goto<Mission_Logo>();
  h->Advance(1.2f);
  ASSERT_TRUE(Current<Mission_Logo>());
  h->Screenshot("screens_logo");
  TapPath(kScreens + "Mission_Logo/Screen");
  h->Advance(1.2f);
  ASSERT_TRUE(Current<Mission_AdDeclaration>());
  h->Screenshot("screens_notice");
  TapPath(kScreens + "Mission_AdDeclaration/Screen");
  h->Advance(0.5f);
  ASSERT_TRUE(Current<Mission_Declaration>());
  // Too early: ignored.
  TapPath(kScreens + "Mission_Declaration/Screen");
  h->Advance(0.5f);
  EXPECT_TRUE(Current<Mission_Declaration>());
  h->Advance(Mission_Declaration::LINE_SECONDS * 4);
  h->Screenshot("screens_declaration");
  TapPath(kScreens + "Mission_Declaration/Screen");
  h->Advance(0.5f);
  Mission_Title* title = Current<Mission_Title>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(RunWeb());
  EXPECT_EQ(title->Con()->ref_region->Text(), "河南考场");
  h->Advance(0.5f);
  h->Screenshot("screens_title");

  // Consent: declined, asked again, given.
  const std::string tap = kScreens + "Mission_Title/TapToStart";
  const std::string privacy = kWindows + "Window_MessagePrivacy/Content/Panel/";
  TapPath(tap);
  h->Advance(0.6f);
  ASSERT_TRUE(Shown<Window_MessagePrivacy>());
  h->Screenshot("screens_privacy");
  TapPath(privacy + "ButtonReturn");
  h->Advance(0.3f);
  EXPECT_FALSE(Shown<Window_MessagePrivacy>());
  TapPath(tap);
  h->Advance(0.6f);
  ASSERT_TRUE(Shown<Window_MessagePrivacy>());
  TapPath(privacy + "ButtonAgree");
  h->Advance(0.3f);
  EXPECT_TRUE(Save().record_privacy);

  // The permission: verified, then the next tap starts.
  provider->answers.push_back({{0.5f, 500, "ok"}});
  h->Log().Clear();
  TapPath(tap);
  ASSERT_EQ(provider->startUps.size(), 1u);
  EXPECT_EQ(provider->startUps[0], Save().user_id);
  h->Advance(0.7f);
  EXPECT_TRUE(s.has_antiAddict);
  EXPECT_EQ(Notices("实名认证成功，点击画面开始游戏"), 1);
  TapPath(tap);
  h->Advance(0.6f);
  Mission_Start* start = Current<Mission_Start>();
  ASSERT_TRUE(start);
  Controller_Start* c = start->Con();

  // Both messages, in order; an avatar; a Chinese name through the IME.
  const std::string form = kScreens + "Mission_Start/Form/";
  h->Log().Clear();
  TapPath(kScreens + "Mission_Start/ButtonStart");
  EXPECT_EQ(Notices("请选择形象"), 1);
  TapPath(form + "Avatar/ButtonProfile");
  h->Advance(0.6f);
  Window_Profiles* profiles = Shown<Window_Profiles>();
  ASSERT_TRUE(profiles);
  h->Advance(2.5f);  // the notices float away
  h->Screenshot("screens_profiles");
  std::vector<Prop_Profile*> items = profiles->ref_profileParent->GetComponentsInChildren<Prop_Profile>();
  ASSERT_GE(items.size(), 2u);
  ASSERT_TRUE(h->Tap(items[1]->GetView())) << h->LastError();
  h->Advance(0.3f);
  EXPECT_EQ(s.profilePath, "profile_02");
  h->Log().Clear();
  TapPath(kScreens + "Mission_Start/ButtonStart");
  EXPECT_EQ(Notices("请填写姓名"), 1);
  EXPECT_EQ(Notices("请选择形象"), 0);
  TapPath(form + "Name/NameInput");
  ASSERT_TRUE(c->ref_nameInput->Focused());
  Compose("li", "李");
  Compose("xiaoming", "小明");
  EXPECT_EQ(c->ref_nameInput->Text(), "李小明");
  h->Advance(2.5f);
  h->Screenshot("screens_start");
  TapPath(form + "Name/ButtonRandomName");
  const std::string name = c->ref_nameInput->Text();
  EXPECT_FALSE(name.empty());

  // The run: the first node, the name, the server's region and time.
  TapPath(kScreens + "Mission_Start/ButtonStart");
  h->Advance(0.6f);
  ASSERT_TRUE(Current<Mission_Game>());
  EXPECT_EQ(s.time_index, 1);
  EXPECT_EQ(s.playerName, name);
  EXPECT_EQ(s.region, "Pro_0016");
  EXPECT_EQ(s.timestamp, 1717171717);
  EXPECT_EQ(s.studentsCount, s.title_studentsCount);
  EXPECT_EQ(s.focusType, 1);

  // A second program start: consent is not asked again.
  const std::string id = Save().user_id;
  Boot();
  MissionDirector::s()->Goto<Mission_Declaration>();
  h->Advance(0.5f);
  ThroughTheDeclaration();
  ASSERT_TRUE(Current<Mission_Title>());
  TapPath(tap);
  h->Advance(0.6f);
  EXPECT_FALSE(Shown<Window_MessagePrivacy>());
  EXPECT_EQ(provider->startUps, std::vector<std::string>{id});
}

TEST_F(WayIn, OfflineTheDeclarationStopsUntilRetryFindsTheNetwork) {
  engine::Platform::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  MissionDirector::s()->Goto<Mission_Declaration>();
  h->Advance(0.5f);
  ThroughTheDeclaration();
  ASSERT_TRUE(Current<Mission_Declaration>());
  ASSERT_TRUE(Shown<Window_Message>());
  h->Screenshot("screens_network");
  const std::string retry = kWindows + "Window_Message/Content/Panel/ButtonYes";
  TapPath(retry);
  h->Advance(0.6f);
  EXPECT_TRUE(Current<Mission_Declaration>());
  engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalNetwork);
  TapPath(retry);
  h->Advance(0.6f);
  EXPECT_TRUE(Current<Mission_Title>());
}
