// The standard windows and overlays: the notice window's bar, the settings
// window's sound switch and return button, the floating log messages, the
// message windows and the card view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/modes/Prop_Card.h"
#include "examyear/shell/FixedDirector.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/Fixed_Inventory.h"
#include "examyear/shell/Fixed_Operation.h"
#include "examyear/shell/Overlay_Loading.h"
#include "examyear/shell/Overlay_Log.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/Overlay_Message.h"
#include "examyear/shell/Overlay_TopMid.h"
#include "engine/input/Input.h"
#include "examyear/shell/BackKey.h"
#include "examyear/shell/Window_Ensure.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/Window_Message.h"
#include "examyear/modes/Window_MessageCard.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/shell/WindowDirector.h"
#include "shell_windows_world.h"
#include "support/TestFolders.h"

using engine::Vec2;
using engine::View;

namespace {

// Paths of views inside the notice window. The other two are built from this string when the
// program starts, and constants in one file are set up in the order they are written, so it must
// stay first.
const std::string kInform = std::string(ShellWindowsWorld::kWindows) + "Window_Inform/";
const std::string kOK = kInform + "Content/WindowBody/Full/ButtonOK";
const std::string kBody = kInform + "Content/WindowBody";

// Opens the notice as the timeline does and lets it grow in.
Window_Inform* OpenNotice(ShellWindowsWorld& w, const std::string& title) {
  // Opening again gives back the same window object, so title and content are set on each call.
  // The 0.6 s lets the growing finish; a test that taps or measures sooner would meet a window
  // still in motion.
  Window_Inform* inform = WindowDirector::s()->Open<Window_Inform>();
  inform->SetTitle(title)->SetContent("暑假结束，高三开始了。");
  w.h.Advance(0.6f);
  return inform;
}

// The resting bar: fixed to the middle of the top edge, 410 by 70, at y = -70. Once it has slid
// out, the tests below find it at y = +70.
void ExpectBar(View* body) {
  EXPECT_EQ(body->Rect().anchorMin, (Vec2{0.5f, 1}));
  EXPECT_EQ(body->Rect().anchorMax, (Vec2{0.5f, 1}));
  EXPECT_NEAR(body->Rect().anchoredPosition.y, -70, 0.01f);
  EXPECT_NEAR(body->Size().x, 410, 0.01f);
  EXPECT_NEAR(body->Size().y, 70, 0.01f);
}

}  // namespace

TEST(ShellWindowsInform, OkShrinksIntoTheBarWhichWaitsThreeSecondsAndSlidesAway) {
  ShellWindowsWorld w;
  int called = 0;
  Window_Inform* inform = OpenNotice(w, "高三开学");
  // The callback is set on the open window and belongs to this one showing. It captures a local
  // counter, which outlives the taps made here.
  inform->SetCallback([&] { ++called; });
  EXPECT_TRUE(inform->is_windowFull);
  View* body = w.Find(kBody);
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->Size().x, 540, 0.01f);

  ASSERT_TRUE(w.h.Tap(kOK)) << w.h.LastError();
  // No time has passed since the tap. The callback, windowState and Current change at once, and
  // the shrinking follows, so the window counts as closed while its view is still on the screen.
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(inform->windowState);
  EXPECT_EQ(WindowDirector::s()->Current.Get(), nullptr);
  w.h.Advance(0.55f);
  ExpectBar(body);
  EXPECT_FALSE(inform->is_windowFull);
  EXPECT_FALSE(inform->m_btnBlank->ActiveSelf()) << "the screen below is usable while the bar shows";
  // Only the bar shows and reacts: the panel with its OK button is gone.
  EXPECT_FLOAT_EQ(inform->ref_fullLook->GetComponent<engine::OpacityGroup>()->alpha, 0);
  EXPECT_FLOAT_EQ(inform->ref_barLook->GetComponent<engine::OpacityGroup>()->alpha, 1);
  // Tap reports false when the button cannot be reached. If this tap landed, the callback would
  // run a second time.
  EXPECT_FALSE(w.h.Tap(kOK));
  EXPECT_EQ(called, 1);

  // Times since the tap on OK: 0.55 + 2.8 = 3.35 s, the bar still rests; 0.3 s later, at 3.65 s,
  // it is moving; at 4.15 s it has left the screen and the view is switched off.
  w.h.Advance(2.8f);  // still in the 3 s pause
  EXPECT_TRUE(inform->GetView()->ActiveSelf());
  ExpectBar(body);
  w.h.Advance(0.3f);  // the pause is over: sliding up
  EXPECT_GT(body->Rect().anchoredPosition.y, -70);
  w.h.Advance(0.5f);
  EXPECT_NEAR(body->Rect().anchoredPosition.y, 70, 0.01f);
  EXPECT_FALSE(inform->GetView()->ActiveSelf());
  EXPECT_EQ(called, 1);
}

// Esc on the notice is its OK button: it shrinks into the bar, callback called.
TEST(ShellWindowsInform, EscIsTheOkButton) {
  ShellWindowsWorld w;
  BackKey::Install();
  int called = 0;
  Window_Inform* inform = OpenNotice(w, "高三开学");
  inform->SetCallback([&] { ++called; });
  // The key is handled inside this call, with no frame in between, which is why the counter is
  // read straight after. BackKey::Install must have run before it.
  engine::Input::InjectKeyDown(SDLK_ESCAPE);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(inform->windowState);
  w.h.Advance(0.55f);
  ExpectBar(w.Find(kBody));
}

TEST(ShellWindowsInform, TapOnTheBarHidesItDuringThePauseButNotDuringTheShrink) {
  ShellWindowsWorld w;
  Window_Inform* inform = OpenNotice(w, "教师节");
  View* body = w.Find(kBody);
  ASSERT_TRUE(w.h.Tap(kOK)) << w.h.LastError();
  // During the shrink the tap is ignored: the bar still arrives and waits.
  inform->OnClickWindow();
  w.h.Advance(0.6f);
  ExpectBar(body);
  // 1.6 s after the tap on OK. Had the early tap been remembered and carried out later, the bar
  // would have slid away by now.
  w.h.Advance(1.0f);
  ExpectBar(body);
  EXPECT_TRUE(inform->GetView()->ActiveSelf());

  // In the pause a tap on the bar slides it away at once.
  ASSERT_TRUE(w.h.Tap(body)) << w.h.LastError();
  // This is about 2.15 s after the tap on OK, well before the 3 s pause could end, so the slide
  // can come only from the tap on the bar.
  w.h.Advance(0.55f);
  EXPECT_NEAR(body->Rect().anchoredPosition.y, 70, 0.01f);
  EXPECT_FALSE(inform->GetView()->ActiveSelf());
}

TEST(ShellWindowsInform, SecondNoticeDuringTheBarRestartsAtFullSize) {
  ShellWindowsWorld w;
  Window_Inform* first = OpenNotice(w, "九月月考");
  ASSERT_TRUE(w.h.Tap(kOK)) << w.h.LastError();
  w.h.Advance(1.0f);
  View* body = w.Find(kBody);
  ExpectBar(body);

  Window_Inform* second = OpenNotice(w, "中秋节");
  // Both notices share one window object. Whatever the first left behind, such as size, anchors,
  // hidden blank and running timers, has to be undone by the second opening.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->is_windowFull);
  EXPECT_TRUE(second->windowState);
  EXPECT_TRUE(second->m_btnBlank->ActiveSelf());
  // The anchors go back to the centre as well as the size. A full-size body still fixed to the top
  // edge would be in the wrong place.
  EXPECT_EQ(body->Rect().anchorMin, (Vec2{0.5f, 0.5f}));
  EXPECT_NEAR(body->Size().x, 540, 0.01f);
  EXPECT_NEAR(body->Rect().anchoredPosition.y, 0, 0.01f);
  EXPECT_EQ(second->ref_title->Text(), "中秋节");
  // The first notice's pause and slide are gone: it stays open.
  w.h.Advance(4.0f);
  // By now 1.0 + 0.6 + 4.0 = 5.6 s have passed since the first notice was closed, and its bar
  // would have been gone after about 4.15 s. A timer left running would have hidden the second
  // notice.
  EXPECT_TRUE(second->GetView()->ActiveSelf());
  EXPECT_NEAR(body->Size().x, 540, 0.01f);
  EXPECT_TRUE(w.h.Log().Contains("[UIAudioManager.PlaySound]= OpenWindow"));
}

TEST(ShellWindowsSetting, SoundOffShowsTheOffIconAndLabelAndSurvivesReopening) {
  ShellWindowsWorld w;
  const std::string sound = std::string(ShellWindowsWorld::kWindows) + "Window_Setting/Content/Panel/ButtonSound";
  Window_Setting* setting = WindowDirector::s()->Open<Window_Setting>();
  w.h.Advance(0.6f);
  EXPECT_EQ(setting->ref_volumnText->Text(), "声音开");
  ASSERT_TRUE(w.h.Tap(sound)) << w.h.LastError();
  EXPECT_FALSE(UIAudioManager::s()->Active());
  EXPECT_EQ(setting->ref_volumnText->Text(), "声音关");
  // Child 0 is the picture for sound off and child 1 the one for sound on. Exactly one of them is
  // active at a time, so both are checked.
  View* icon = setting->ref_volumn->GetView();
  EXPECT_TRUE(icon->Child(0)->ActiveSelf());
  EXPECT_FALSE(icon->Child(1)->ActiveSelf());

  WindowDirector::s()->Close<Window_Setting>(false);
  w.h.Advance(0.3f);
  EXPECT_FALSE(setting->GetView()->ActiveSelf());
  // The state is kept by UIAudioManager, not by the window, so closing does not lose it. The icon
  // pointer taken earlier stays usable because closing switches the view off without destroying
  // it.
  WindowDirector::s()->Open<Window_Setting>();
  w.h.Advance(0.6f);
  EXPECT_EQ(setting->ref_volumnText->Text(), "声音关");
  EXPECT_TRUE(icon->Child(0)->ActiveSelf());

  ASSERT_TRUE(w.h.Tap(sound)) << w.h.LastError();
  EXPECT_TRUE(UIAudioManager::s()->Active());
  // The service has not been started here: the switch is only kept.
  EXPECT_FALSE(w.h.Log().Contains(engine::LogLevel::Error, "[UIAudioManager.Active]"));
  EXPECT_EQ(setting->ref_volumnText->Text(), "声音开");
  EXPECT_TRUE(icon->Child(1)->ActiveSelf());
  EXPECT_FALSE(icon->Child(0)->ActiveSelf());
}

// The switch is also toggled outside this window (the title's sound
// button), and a screen change rebuilds the window from its layout: either
// way the row must not claim sound is on while it is off.
TEST(ShellWindowsSetting, OpeningShowsTheSwitchAsItIsNow) {
  ShellWindowsWorld w;
  // The switch is set while the window is closed, so it is the opening that must bring the row up
  // to date. The order false, true, false makes the row change in both directions between
  // openings.
  for (bool on : {false, true, false}) {
    UIAudioManager::s()->SetActive(on);
    Window_Setting* setting = WindowDirector::s()->Open<Window_Setting>();
    w.h.Advance(0.6f);
    EXPECT_EQ(setting->ref_volumnText->Text(), on ? "声音开" : "声音关") << on;
    View* icon = setting->ref_volumn->GetView();
    EXPECT_EQ(icon->Child(1)->ActiveSelf(), on);
    EXPECT_EQ(icon->Child(0)->ActiveSelf(), !on);
    WindowDirector::s()->Close<Window_Setting>(false);
    w.h.Advance(0.3f);
  }
}

TEST(ShellWindowsSetting, ReturnButtonHiddenFromTheTitleShownFromTheGame) {
  ShellWindowsWorld w;
  const std::string back =
      std::string(ShellWindowsWorld::kWindows) + "Window_Setting/Content/Panel/ButtonReturnTitle";
  // The title screen opens it and hides the button.
  WindowDirector::s()->Open<Window_Setting>()->SetReturnTitle(false);
  w.h.Advance(0.6f);
  // A hidden button cannot be tapped, so a false result here is the proof that
  // SetReturnTitle(false) worked.
  EXPECT_FALSE(w.h.Tap(back));
  WindowDirector::s()->Close<Window_Setting>(false);
  w.h.Advance(0.3f);

  // The game screen opens it as it is: the button is back, and goes to the
  // title by name (the title lives above the shell), reporting that the
  // player left the game.
  int leaves = 0;
  // The handler is static and shared by the whole program. The one set here captures a local
  // counter, so the earlier handler is put back before the counter goes out of scope.
  auto previous = Window_Setting::LeaveGameHandler();
  Window_Setting::SetLeaveGameHandler([&leaves] { ++leaves; });
  WindowDirector::s()->Open<Window_Setting>();
  w.h.Advance(0.6f);
  ASSERT_TRUE(w.h.Tap(back)) << w.h.LastError();
  // The leaving is reported at the tap itself, before the screen has had time to change.
  EXPECT_EQ(leaves, 1);
  w.h.Advance(0.6f);
  ASSERT_NE(MissionDirector::CurrentScreen(), nullptr);
  EXPECT_EQ(MissionDirector::CurrentScreen()->Name, "Mission_Title");
  // Touches must be open again once the screen change is over, or the title could not be used. The
  // settings window does not live through the change: Get finds nothing.
  EXPECT_FALSE(Project::s()->NoTouch());
  EXPECT_FALSE(WindowDirector::s()->Get<Window_Setting>());
  Window_Setting::SetLeaveGameHandler(previous);
}

TEST(ShellWindowsSetting, RecordsOpensTheRecordWindowByName) {
  // The record window shows the best run of the save file: a fresh one.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("examyear_record_" + std::to_string(::getpid()));
  // Process ids are used again over time, so a folder of the same name may be left from an earlier
  // run. Its save file would bring in an old record.
  std::filesystem::remove_all(dir);
  // Set before the world is built, so that the save registered below is read from the fresh
  // folder.
  setenv("EXAMYEAR_DATA_DIR", dir.c_str(), 1);
  {
    // The inner block ends the world before the data folder is restored and deleted, so nothing in
    // it can still use the folder after that.
    ShellWindowsWorld w;
    w.root->Register_Save<Save_Status>();
    WindowDirector::s()->Open<Window_Setting>();
    w.h.Advance(0.6f);
    ASSERT_TRUE(w.h.Tap(std::string(ShellWindowsWorld::kWindows) + "Window_Setting/Content/Panel/ButtonHighScore"))
        << w.h.LastError();
    EXPECT_FALSE(w.h.Log().Contains(engine::LogLevel::Error, "no layout Prefabs/Windows/Window_Highscore"));
    // Fetched by name and held as a WindowBase, the same way the settings window opens it, so
    // neither side needs the concrete type.
    WindowBase* record = WindowDirector::s()->Get(Window_Setting::RECORD_WINDOW);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->windowState);
    EXPECT_EQ(WindowDirector::s()->Current.Get(), record);
  }
  TestFolders::RestoreDataDir();
  std::filesystem::remove_all(dir);
}

TEST(ShellWindowsLog, ThreeMessagesRiseAndFadeTogetherAndDestroyThemselves) {
  ShellWindowsWorld w;
  OverlayDirector::s()->Log("请填写姓名");
  OverlayDirector::s()->Log("网络异常");
  OverlayDirector::s()->Log("第三条");
  // A step of zero seconds: the messages are looked up before time has moved them or started their
  // fading.
  w.h.Advance(0);
  auto logs = w.h.FindAll<Overlay_Log>(true);
  ASSERT_EQ(logs.size(), 3u);
  // The search gives the messages in the order they were logged, so the first entry can serve as
  // the reference for the heights below.
  EXPECT_EQ(logs[0]->logText->Text(), "请填写姓名");
  EXPECT_TRUE(w.h.Log().Contains("网络异常"));

  w.h.Advance(1.5f);
  logs = w.h.FindAll<Overlay_Log>(true);
  ASSERT_EQ(logs.size(), 3u);
  for (Overlay_Log* log : logs) {
    View* v = log->GetView();
    EXPECT_GT(v->Rect().anchoredPosition.y, 0);
    EXPECT_LT(v->Rect().anchoredPosition.y, 1000);
    float alpha = v->GetComponent<engine::OpacityGroup>()->alpha;
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    // Messages logged together share one height: they do not queue or push each other up.
    EXPECT_FLOAT_EQ(v->Rect().anchoredPosition.y, logs[0]->GetView()->Rect().anchoredPosition.y);
  }
  // 1.5 + 0.6 = 2.1 s after logging, the messages are destroyed, not just hidden. Both the search
  // by type and the lookup by path must come back empty.
  w.h.Advance(0.6f);
  EXPECT_TRUE(w.h.FindAll<Overlay_Log>(true).empty());
  EXPECT_EQ(w.Find(ShellWindowsWorld::kOverlays + std::string("Overlay_Log")), nullptr);
}

TEST(ShellWindowsMessage, EmptyTitleHidesTheTitleAndSetButtonReplacesTheHandler) {
  ShellWindowsWorld w;
  const std::string button = std::string(ShellWindowsWorld::kWindows) + "Window_Message/Content/Panel/ButtonYes";
  int retries = 0;
  Window_Message* m = WindowDirector::s()->Open<Window_Message>();
  // SetData returns the window, so the calls can be chained. An empty title switches the title's
  // view off instead of leaving a blank line.
  m->SetData("", "本游戏需要网络支持\n请查看网络是否连接正常")->SetButton("重试", [&] { ++retries; });
  w.h.Advance(0.6f);
  EXPECT_FALSE(m->ref_title->GetView()->ActiveSelf());
  EXPECT_EQ(m->ref_buttonText->Text(), "重试");
  ASSERT_TRUE(w.h.Tap(button)) << w.h.LastError();
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(m->windowState) << "the given handler replaced the closing one";

  // The window is still open from before. A title given now must switch the title view on again,
  // or the text would be set on a hidden label.
  m->SetData("网络异常", "本游戏需要网络支持");
  EXPECT_TRUE(m->ref_title->GetView()->ActiveSelf());
  EXPECT_EQ(m->ref_title->Text(), "网络异常");

  // The blank background can be told to let taps through.
  m->SetBlankState(false);
  EXPECT_FALSE(m->m_btnBlank->GetComponent<engine::Image>()->raycastTarget);
}

TEST(ShellWindowsEnsure, ButtonsRunOnlyTheirCallbacksAndDoNotClose) {
  ShellWindowsWorld w;
  const std::string panel = std::string(ShellWindowsWorld::kWindows) + "Window_Ensure/Content/Panel/";
  int yes = 0, no = 0;
  Window_Ensure* e = WindowDirector::s()->Open<Window_Ensure>();
  e->SetData("", "是否愿意给我们一个好评？", [&] { ++yes; }, [&] { ++no; });
  w.h.Advance(0.6f);
  EXPECT_FALSE(e->ref_title->GetView()->ActiveSelf());
  ASSERT_TRUE(w.h.Tap(panel + "ButtonYes")) << w.h.LastError();
  // This second tap lands only if the first button left the window open. Closing is up to the
  // callbacks or to BtnReturn, which is called below.
  ASSERT_TRUE(w.h.Tap(panel + "ButtonNo")) << w.h.LastError();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 1);
  EXPECT_TRUE(e->windowState);
  e->BtnReturn();
  w.h.Advance(0.3f);
  EXPECT_FALSE(e->GetView()->ActiveSelf());
}

TEST(ShellWindowsMessageCard, TurnsTheCardFaceUpAndFiresTheCallbackOnce) {
  ShellWindowsWorld w;
  w.LoadCardTables();
  int continued = 0;
  Window_MessageCard* mc = WindowDirector::s()->Open<Window_MessageCard>();
  // This form starts the turn right away: the card begins face down and is face up within 0.25 s.
  mc->SetData(CardModel("Res_0002", Enum_CardType::ResCard))->SetCallback([&] { ++continued; });
  Prop_Card* card = mc->ref_card.Get();
  EXPECT_TRUE(card->IsBack());
  // CurrentFace tells which kind of face is prepared, not which side is showing, so it is already
  // right while the card lies on its back.
  EXPECT_EQ(card->CurrentFace(), int(Prop_Card::FACE_RES));
  w.h.Advance(0.25f);
  EXPECT_FALSE(card->IsBack());
  EXPECT_NEAR(card->ref_cardBody->Rect().localEulerAngles.y, 0, 0.01f);

  // The late form waits 1 s before the turn.
  mc->SetData(Enum_CardType::EffectCard, "Effect_0001");
  // At 0.9 s the wait is still running. At 0.9 + 0.35 = 1.25 s the wait of 1 s is over and the
  // turn has passed its half-way point.
  w.h.Advance(0.9f);
  EXPECT_TRUE(card->IsBack());
  w.h.Advance(0.35f);
  EXPECT_FALSE(card->IsBack());

  const std::string ok = std::string(ShellWindowsWorld::kWindows) + "Window_MessageCard/Content/Panel/ButtonOK";
  ASSERT_TRUE(w.h.Tap(ok)) << w.h.LastError();
  // The callback given with the first card is still there after the second SetData, which replaces
  // the card alone.
  EXPECT_EQ(continued, 1);
  // The callback is emptied when it fires. That is why BtnReturn, which follows, leaves the
  // counter at 1.
  EXPECT_FALSE(mc->m_callback);
  mc->BtnReturn();
  EXPECT_EQ(continued, 1);
}

TEST(ShellWindowsLoading, OpensAndClosesAtOnceAndTurnsItsRing) {
  ShellWindowsWorld w;
  Overlay_Loading* loading = OverlayDirector::s()->Open<Overlay_Loading>();
  ASSERT_NE(loading, nullptr);
  w.h.Advance(0.25f);
  EXPECT_TRUE(loading->GetView()->ActiveSelf());
  // A quarter of a second must have turned the ring. The angle itself is not checked, as speed and
  // direction are free to change.
  EXPECT_NE(loading->ref_spinner->Rect().localEulerAngles.z, 0);
  OverlayDirector::s()->Close<Overlay_Loading>(false);
  // No time is advanced between closing and this check: closing with false hides the overlay at
  // once, without a fade.
  EXPECT_FALSE(loading->GetView()->ActiveSelf());
}

// [SECTION] The card view

struct CardCase {
  CardModel card;
  // One of the Prop_Card FACE_ values, compared with CurrentFace.
  int face;
  std::string text;  // expected caption (buff / effect) or name (resource)
};

// An effect's caption: the title is the first of two or more lines; a caption
// of one line (or one that only ends in a break) is all text, no title.
TEST(ShellWindowsPropCard, AnEffectsTitleIsItsFirstLineOfSeveral) {
  struct Case {
    const char* caption;
    const char* title;
    const char* text;
  };
  // In the first row the break after the title is dropped, while the one between the two text
  // lines stays. In the third the break is the last character, so there is no second line: the
  // title stays empty and the text keeps its break.
  const Case cases[] = {
      {"学好数理化\n数学+2张\n随机+1张", "学好数理化", "数学+2张\n随机+1张"},
      {"直接+10分", "", "直接+10分"},
      {"作文获奖\n", "", "作文获奖\n"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const Prop_Card::EffectText split = Prop_Card::SplitEffectCaption(c.caption);
    EXPECT_EQ(split.title, c.title) << c.caption;
    EXPECT_EQ(split.text, c.text) << c.caption;
  }
}

TEST(ShellWindowsPropCard, ShowsEachKindsFace) {
  ShellWindowsWorld w;
  w.LoadCardTables();
  // One card object goes through the whole table, so each SetCard also has to replace what the
  // case before it left on the card.
  Prop_Card* card = Prop_Card::Create(w.h.Root());
  const CardCase cases[] = {
      {CardModel(), Prop_Card::FACE_EMPTY, ""},
      {CardModel("Res_0001", Enum_CardType::ResCard), Prop_Card::FACE_RES, "语文"},
      {CardModel("Buff_0001", Enum_CardType::BuffCard), Prop_Card::FACE_BUFF,
       "每张<sprite=\"ResIconSpriteAsset\" name=\"chinese\">+1分"},
      {CardModel("Effect_0001", Enum_CardType::EffectCard), Prop_Card::FACE_EFFECT, "查漏补缺\n还没有的科目\n各+1张"},
  };
  for (const CardCase& c : cases) {
    // Adds the card id to failure messages, since the checks in the loop are the same lines for
    // every case.
    SCOPED_TRACE(c.card.cardID());
    card->SetCard(c.card);
    EXPECT_EQ(card->CurrentFace(), c.face);
    EXPECT_EQ(card->ID, c.card.cardID());
    EXPECT_EQ(card->test_id->Text(), c.card.cardID());
    if (c.face == Prop_Card::FACE_RES) {
      EXPECT_EQ(card->ref_resName->Text(), c.text);
      ASSERT_TRUE(card->ref_picture->sprite);
      // The subject is fixed in this check, which fits the one resource card in the table. Another
      // resource card would need its own expected picture. The same goes for the effect title
      // below.
      EXPECT_NE(card->ref_picture->sprite->texture->key.find("Subjects/chinese"), std::string::npos);
    }
    if (c.face == Prop_Card::FACE_BUFF) {
      EXPECT_EQ(card->ref_buffCaptionRich->Text(), c.text);
      // Text gives back the caption with its sprite tag unchanged, so it cannot tell whether the
      // icon was found. InlineSprite looks at the result of that search.
      EXPECT_TRUE(card->ref_buffCaptionRich->InlineSprite(0)) << "the inline icon is found in its set";
    }
    if (c.face == Prop_Card::FACE_EFFECT) {
      // The caption's first line is the title, the rest the text.
      EXPECT_EQ(card->ref_effectTitle->Text() + "\n" + card->ref_effectCaptionRich->Text(), c.text);
      EXPECT_EQ(card->ref_effectTitle->Text(), "查漏补缺");
    }
  }
  // A card missing from its table is reported and leaves the face empty of text.
  card->SetCard(CardModel("Buff_9999", Enum_CardType::BuffCard));
  // The face still switches to the buff face although the card is unknown. The caption must be
  // emptied, or the text of the earlier buff card would show under the wrong id.
  EXPECT_EQ(card->CurrentFace(), int(Prop_Card::FACE_BUFF));
  EXPECT_EQ(card->ref_buffCaptionRich->Text(), "");
  EXPECT_TRUE(w.h.Log().Contains("Buff_9999"));
}

TEST(ShellWindowsPropCard, BackShowsStrictlyBetweenNinetyAndTwoSeventyDegrees) {
  struct Angle {
    engine::Vec3 e;
    bool face;
  };
  // Angles count modulo a full turn: 450 is 90 and shows the face, -91 is 269 and shows the back,
  // -89 is 271 and shows the face. Exactly 90 and 270 belong to the face. A tilt of 100 about x
  // shows the back too, while a turn about z changes nothing.
  const Angle table[] = {
      {{0, 0, 0}, true},     {{0, 90, 0}, true},   {{0, 90.5f, 0}, false}, {{0, 180, 0}, false},
      {{0, 269.5f, 0}, false}, {{0, 270, 0}, true}, {{0, -180, 0}, false},  {{0, -91, 0}, false},
      {{0, -89, 0}, true},   {{0, 450, 0}, true},  {{100, 0, 0}, false},   {{0, 0, 180}, true},
  };
  for (const Angle& a : table)
    EXPECT_EQ(CardSimulator::FaceShown(a.e), a.face) << a.e.x << "," << a.e.y << "," << a.e.z;
}

TEST(ShellWindowsPropCard, FlipChangesSidesHalfWayAndVanishStopsTouches) {
  ShellWindowsWorld w;
  Prop_Card* card = Prop_Card::Create(w.h.Root());
  View* backPicture = card->ref_cardBack->Child(0);
  EXPECT_FALSE(card->IsBack());
  EXPECT_FALSE(backPicture->ActiveSelf());
  // False asks for the back. At 0.03 s the body is short of 90 degrees and still shows its face,
  // at 0.13 s it is past 90 and the back picture is on, and by 0.23 s it rests at 180.
  card->SetReveal(false, true);
  w.h.Advance(0.03f);
  EXPECT_LT(card->ref_cardBody->Rect().localEulerAngles.y, 90);
  EXPECT_FALSE(card->IsBack());
  w.h.Advance(0.1f);
  EXPECT_GT(card->ref_cardBody->Rect().localEulerAngles.y, 90);
  EXPECT_TRUE(card->IsBack());
  EXPECT_TRUE(backPicture->ActiveSelf());
  w.h.Advance(0.1f);
  EXPECT_NEAR(card->ref_cardBody->Rect().localEulerAngles.y, 180, 0.01f);
  card->SetRevealImmediately(true, false);
  // Read without advancing time, because the immediate form sets the side with no turn.
  EXPECT_FALSE(card->IsBack());

  // The card rises by 60 and fades out, and is done within 0.4 s. Its touch area goes off at the
  // end of that move.
  card->Vanish();
  w.h.Advance(0.2f);
  EXPECT_TRUE(card->ref_raycast->ActiveSelf()) << "touches stop only when the move ends";
  w.h.Advance(0.2f);
  EXPECT_NEAR(card->ref_cardBody->Rect().anchoredPosition.y, 60, 0.01f);
  EXPECT_NEAR(card->ref_cardBody->GetComponent<engine::OpacityGroup>()->alpha, 0, 0.001f);
  EXPECT_FALSE(card->ref_raycast->ActiveSelf());
  // Undoes the three effects of Vanish at once, touch area, position and opacity, so the same card
  // can be used again.
  card->ResetVanish();
  EXPECT_TRUE(card->ref_raycast->ActiveSelf());
  EXPECT_EQ(card->ref_cardBody->Rect().anchoredPosition, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(card->ref_cardBody->GetComponent<engine::OpacityGroup>()->alpha, 1);
}

TEST(ShellWindowsPropCard, ClickReachesOnlyAnActiveMode) {
  struct Mode : IModeCards {
    bool active = false;
    std::vector<std::string> calls;
    bool IsActive() override { return active; }
    void OnPickCard(int index) override { calls.push_back("pick " + std::to_string(index)); }
    void Refresh() override { calls.push_back("refresh"); }
  };
  ShellWindowsWorld w;
  Prop_Card* card = Prop_Card::Create(w.h.Root(), "Card");
  Mode mode;
  card->mode = &mode;
  card->indexInTable = 4;
  ASSERT_TRUE(w.h.Tap("Card/Raycast")) << w.h.LastError();
  // The tap itself succeeded, so the card was touched. It asks IsActive first and, for an inactive
  // mode, skips both the pick and the refresh.
  EXPECT_TRUE(mode.calls.empty());
  mode.active = true;
  ASSERT_TRUE(w.h.Tap("Card/Raycast")) << w.h.LastError();
  // The pick carries indexInTable, here 4, and comes before the refresh, so the refresh can show
  // the result of the pick.
  EXPECT_EQ(mode.calls, (std::vector<std::string>{"pick 4", "refresh"}));
  // The card belongs to the world, which was declared before the mode and so is destroyed after
  // it. Without this line the card would hold a pointer to a dead object in between.
  card->mode = nullptr;
}

// [SECTION] Framework elements no screen opens yet

TEST(ShellWindowsFixed, OperationBarSlidesItsReturnButtonAfterTheFooterAndOutBeforeIt) {
  ShellWindowsWorld w;
  Fixed_Operation* op = FixedDirector::s()->Open<Fixed_Operation>();
  ASSERT_NE(op, nullptr);
  View* ret = op->ref_btnReturn.kit.view;
  EXPECT_NEAR(ret->Rect().anchoredPosition.x, -200, 0.01f) << "waits left of the bar by its own width";
  w.h.Advance(0.2f);
  EXPECT_NEAR(ret->Rect().anchoredPosition.x, -200, 0.01f) << "the footer opens first";
  // 0.2 + 0.25 = 0.45 s after opening, both the footer and the return button are in place.
  w.h.Advance(0.25f);
  EXPECT_NEAR(ret->Rect().anchoredPosition.x, 0, 0.01f);
  EXPECT_NEAR(op->Content()->Rect().anchoredPosition.y, 0, 0.01f);

  op->SetBtnSub(false, "");
  EXPECT_FALSE(op->ref_btnSub.kit.view->ActiveSelf());
  op->SetBtnMainIcon(engine::Assets::Sprite("Textures/UI/icon_settings"), "确定");
  EXPECT_TRUE(op->ref_btnMain.icon->ActiveSelf());
  // Setting a plain text takes away the icon that SetBtnMainIcon had switched on, so the two calls
  // can follow each other in either state.
  op->SetBtnMain(true, "开始");
  EXPECT_FALSE(op->ref_btnMain.icon->ActiveSelf());
  EXPECT_EQ(op->ref_btnMain.kit.label->Text(), "开始");
  op->SetMainInteractive(false);
  EXPECT_FALSE(op->ref_btnMain.kit.button->interactable);

  FixedDirector::s()->Close<Fixed_Operation>();
  // Closing runs in the reverse order: at 0.1 s the footer has not moved, at 0.2 s the return
  // button is out at -200, and at 0.4 s the footer is down by its own height and the view is off.
  w.h.Advance(0.1f);
  EXPECT_NEAR(op->Content()->Rect().anchoredPosition.y, 0, 0.01f) << "the return button leaves first";
  w.h.Advance(0.1f);
  EXPECT_NEAR(ret->Rect().anchoredPosition.x, -200, 0.01f);
  w.h.Advance(0.2f);
  EXPECT_FALSE(op->GetView()->ActiveSelf());
  EXPECT_NEAR(op->Content()->Rect().anchoredPosition.y, -op->m_height, 0.01f);
  // Reopening makes main tappable again.
  FixedDirector::s()->Open<Fixed_Operation>();
  // SetMainInteractive(false) was called before closing. The bar is the same object when reopened,
  // so opening has to lift that lock or the next screen would inherit it.
  EXPECT_TRUE(op->ref_btnMain.kit.button->interactable);
}

TEST(ShellWindowsFixed, InventoryGrowsInAndShrinksAway) {
  ShellWindowsWorld w;
  Fixed_Inventory* inv = FixedDirector::s()->Open<Fixed_Inventory>();
  ASSERT_NE(inv, nullptr);
  // Checked before time moves: the view must start smaller than full size, or there would be
  // nothing to grow.
  EXPECT_LT(inv->GetView()->Rect().localScale.x, 1);
  w.h.Advance(0.3f);
  EXPECT_FLOAT_EQ(inv->GetView()->Rect().localScale.x, 1);
  FixedDirector::s()->Close<Fixed_Inventory>();
  w.h.Advance(0.25f);
  // The scale must reach zero before the view is switched off, and the view must not stay active
  // at zero size.
  EXPECT_FLOAT_EQ(inv->GetView()->Rect().localScale.x, 0);
  EXPECT_FALSE(inv->GetView()->ActiveSelf());
}

TEST(ShellWindowsOverlay, TopMidScramblesToTheNewNumberAndMessageAddsHandlers) {
  ShellWindowsWorld w;
  Overlay_TopMid* top = OverlayDirector::s()->Open<Overlay_TopMid>();
  ASSERT_NE(top, nullptr);
  top->ChangeNum(750);
  w.h.Advance(0.25f);
  // The digits shown while scrambling cannot be predicted, so just their count is checked: 750 has
  // three.
  EXPECT_EQ(top->ref_num->Text().size(), 3u) << "three scrambling digits";
  w.h.Advance(0.3f);
  EXPECT_EQ(top->ref_num->Text(), "750");
  // A scramble started again would still be running 0.05 s later and would very likely show other
  // digits.
  top->ChangeNum(750);  // the same number: nothing runs
  w.h.Advance(0.05f);
  EXPECT_EQ(top->ref_num->Text(), "750");

  int first = 0, second = 0;
  Overlay_Message* m = OverlayDirector::s()->Open<Overlay_Message>();
  // Unlike SetButton of Window_Message, this call adds its handler to those already there, so one
  // tap raises both counters. The label is replaced and keeps the last text.
  m->SetButtonYes("好", [&] { ++first; })->SetButtonYes("好的", [&] { ++second; });
  w.h.Advance(0.6f);
  EXPECT_FLOAT_EQ(m->ContentAlpha(), 1);
  ASSERT_TRUE(w.h.Tap(m->ref_buttonYes.view)) << w.h.LastError();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(m->ref_buttonYes.label->Text(), "好的");
  OverlayDirector::s()->Close<Overlay_Message>();
  w.h.Advance(0.2f);
  EXPECT_FALSE(m->GetView()->ActiveSelf());
}

namespace {
// A screen that writes down which button of the operation bar reached it, and in what order.
struct Mission_Probe : MissionBase {
  static constexpr std::string_view TypeName = "Mission_Probe";
  std::vector<std::string> calls;
  void OperationReturn() override { calls.push_back("return"); }
  void OperationMain() override { calls.push_back("main"); }
  void OperationSub() override { calls.push_back("sub"); }
};
}  // namespace

TEST(ShellWindowsFixed, OperationButtonsReachTheCurrentScreen) {
  ShellWindowsWorld w;
  // The layout must be registered before Jumpto asks for the screen. Its path ends in the same
  // name as TypeName, and the view it builds carries the Mission_Probe component that Jumpto
  // returns.
  engine::Assets::RegisterLayout("Prefabs/Missions/Mission_Probe", [] {
    auto v = std::make_unique<View>("Mission_Probe");
    v->Rect().Stretch();
    v->AddComponent<Mission_Probe>();
    return v;
  });
  Mission_Probe* screen = MissionDirector::s()->Jumpto<Mission_Probe>();
  ASSERT_NE(screen, nullptr);
  w.h.Advance(0.5f);
  FixedDirector::s()->Open<Fixed_Operation>();
  // The return button is the last part to arrive, at about 0.45 s, so the taps wait for it.
  w.h.Advance(0.5f);
  const std::string bar = "GameManager/Camera/Project/FixedParent/Fixed_Operation/Content/";
  ASSERT_TRUE(w.h.Tap(bar + "ButtonMain")) << w.h.LastError();
  ASSERT_TRUE(w.h.Tap(bar + "ButtonSub")) << w.h.LastError();
  ASSERT_TRUE(w.h.Tap(bar + "Return/ButtonReturn")) << w.h.LastError();
  // The bar is not told about the probe: it finds the current screen by itself. The list follows
  // the order of the taps, with one entry for each.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"main", "sub", "return"}));
}
