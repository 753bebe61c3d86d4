// The tutorial played through taps on a fresh save folder, entered from the
// title as a first play: every node to the closing mode (each node's message
// once, its picks, the score against the buffs held, the pile window), then
// the closing button: the finished tutorial on disk before the start screen
// opens on top of the tutorial, reached from the tutorial's end with a fresh
// real run, and on into that run's first node. The run's state is never
// touched by the tutorial. A second boot skips the tutorial; leaving it by
// the settings window keeps it to be played. Screenshots of each node, a
// pick in flight, the pile window and the celebration go to the tests'
// output folder.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/random/Random.h"
#include "engine/widgets/Particles.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/run/BuffScore.h"
#include "examyear/run/GameData.h"
#include "examyear/screens/Controller_Start.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/screens/Prop_Profile.h"
#include "examyear/screens/Window_Profiles.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/Window_Inform.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/tutorial/Controller_Tutorial.h"
#include "examyear/tutorial/Mission_Tutorial.h"
#include "examyear/tutorial/ModeEndTuto.h"
#include "screens_world.h"

namespace {

std::string RunSnapshot(const GameStatus& s) {
  std::string t = std::to_string(s.isRound) + std::to_string(s.isEnd) + s.currentModeID + std::to_string(s.time_index) +
                  "/" + std::to_string(s.calScore) + "/" + std::to_string(s.adCount) + "/" + s.playerName;
  for (const auto& [id, n] : s.currentReses) t += " " + id + "=" + std::to_string(n);
  for (const auto& id : s.buffList) t += " " + id;
  for (const auto* cards : {&s.pileResCards, &s.graveResCards, &s.pileBuffCards, &s.graveBuffCards}) {
    t += " |";
    for (const CardModel& c : *cards) t += " " + c.cardID();
  }
  return t;
}

engine::View* FindActive(engine::View* v, const std::string& name) {
  if (!v) return nullptr;
  if (v->Name() == name && v->ActiveInHierarchy()) return v;
  for (auto& c : v->Children())
    if (engine::View* f = FindActive(c.get(), name)) return f;
  return nullptr;
}

// A player who has agreed to the privacy terms and has the play permission.
class TutorialE2E : public screens_world::ScreensWorld {
 protected:
  std::string InitialSave() override { return R"({"record_privacy": true})"; }

  // The title's start tap, as a player with permission makes it.
  void StartFromTitle() {
    Mission_Title* title = MissionDirector::s()->Goto<Mission_Title>();
    ASSERT_NE(title, nullptr);
    h->Advance(0.5f);
    ASSERT_TRUE(RunWeb());
    GameData::Status().has_antiAddict = true;
    title->Con()->OnStartGame();
    h->Advance(0.6f);
  }
  // record_tutorial as the file on disk says it ("" when the file has none).
  std::string RecordOnDisk() {
    const std::string text = SaveFileText();
    size_t at = text.find("\"record_tutorial\"");
    if (at == std::string::npos) return "";
    at = text.find_first_not_of(" :", at + 17);
    return text.substr(at, text.compare(at, 4, "true") == 0 ? 4 : 5);
  }
  Window_Inform* ShownInform() {
    Window_Inform* w = Shown<Window_Inform>();
    return w && w->windowState ? w : nullptr;
  }
  bool CloseInform() {
    Window_Inform* w = ShownInform();
    engine::View* ok = w ? FindActive(w->GetView(), "ButtonOK") : nullptr;
    bool tapped = ok && h->Tap(ok);
    h->Advance(0.8f);
    return tapped;
  }
};

}  // namespace

TEST_F(TutorialE2E, EveryNodeByTapsThenTheClosingButtonRecordsItAndLeadsIntoARealRun) {
  engine::Random::Seed(11);
  ASSERT_FALSE(Save().record_tutorial);
  StartFromTitle();
  Mission_Tutorial* screen = Current<Mission_Tutorial>();
  ASSERT_NE(screen, nullptr) << "a first play goes to the tutorial";
  Controller_Tutorial* con = screen->Con();
  GameStatus& s = con->m_tutorialStatus;
  auto* modes = static_cast<Panel_Mode*>(con->ref_panelMode.Get());
  GameStatus& run = GameData::Status();
  const std::string before = RunSnapshot(run);

  std::map<int, std::string> messages;  // node -> title shown
  std::map<int, int> picks;             // node -> picks made
  bool pilesSeen = false, flightShot = false;
  int steps = 0;
  while (s.currentModeID != "endtuto" && steps++ < 600) {
    ASSERT_EQ(RunSnapshot(run), before) << "the tutorial touched the run's state at node " << s.time_index;
    if (Window_Inform* inform = ShownInform()) {
      EXPECT_FALSE(messages.count(s.time_index)) << "a second message at node " << s.time_index;
      messages[s.time_index] = inform->ref_title.Get()->Text();
      h->Advance(0.8f);  // fully open
      h->Screenshot("tutorial_node" + std::to_string(s.time_index) + "_message");
      ASSERT_TRUE(CloseInform());
      continue;
    }
    if (Project::s()->NoTouch()) {
      h->Advance(0.1f);
      continue;
    }
    ModeBase* mode = modes->GetMode(s.currentModeID);
    ASSERT_NE(mode, nullptr) << s.currentModeID;
    // The lesson of node 4 is the pile window: what is held, in order.
    if (s.time_index == 4 && !pilesSeen) {
      ASSERT_TRUE(h->Tap(FindActive(screen->GetView(), "ButtonPiles"))) << h->LastError();
      h->Advance(0.5f);
      Window_Piles* piles = WindowDirector::s()->Get<Window_Piles>();
      ASSERT_NE(piles, nullptr);
      EXPECT_TRUE(piles->GetView()->ActiveInHierarchy());
      ASSERT_EQ(piles->Items().size(), s.buffList.size());
      for (size_t i = 0; i < s.buffList.size(); ++i)
        EXPECT_EQ(piles->Items()[i]->ref_text.Get()->Text(), Prop_BuffItem::LineText(s.buffList[i]));
      h->Screenshot("tutorial_piles");
      ASSERT_TRUE(h->Tap(FindActive(piles->GetView(), "ButtonClose"))) << h->LastError();
      h->Advance(0.5f);
      EXPECT_FALSE(piles->GetView()->ActiveInHierarchy());
      pilesSeen = true;
      continue;
    }
    int pick = -1;
    for (int i = 0; i < mode->SlotCount() && pick < 0; ++i)
      if (mode->HasCard(i) && !mode->PropCard(i)->IsBack()) pick = i;
    if (pick < 0) {  // still turning face up
      h->Advance(0.1f);
      continue;
    }
    if (picks[s.time_index] == 0) h->Screenshot("tutorial_node" + std::to_string(s.time_index));
    const int node = s.time_index;
    ASSERT_TRUE(h->Tap(mode->PropCard(pick)->ref_raycast.Get())) << h->LastError();
    ++picks[node];
    if (!flightShot && node == 3) {
      h->Advance(0.45f);
      h->Screenshot("tutorial_pick_in_flight");
      flightShot = true;
    }
    h->Advance(0.7f);
    // The state holds the score of what it holds.
    EXPECT_EQ(s.calScore, BuffScore::CalScore(s, GameData::GetData<Data_Buff>()).score);
  }
  ASSERT_EQ(s.currentModeID, "endtuto");
  const int closing = static_cast<int>(GameData::GetData<Data_TimeNode>().Dict.size()) - TutorialScript::TNODE_DISTANCE;
  EXPECT_EQ(s.time_index, closing);
  h->Advance(0.8f);
  if (ShownInform()) {
    messages[s.time_index] = ShownInform()->ref_title.Get()->Text();
    h->Screenshot("tutorial_node" + std::to_string(s.time_index) + "_message");
    ASSERT_TRUE(CloseInform());
  }
  for (int n = 1; n <= closing; ++n) {
    const Data_TimeNode& record = GameData::GetData<Data_TimeNode>(TutorialScript::NodeRecordId(n));
    EXPECT_EQ(messages[n], record.label.str()) << "node " << n;
    if (n < closing) {
      EXPECT_EQ(picks[n], GameData::GetData<Data_Mode>(record.mode.str()).cardCount) << "node " << n;
    }
  }
  EXPECT_TRUE(pilesSeen);
  EXPECT_GT(s.calScore, 0);
  EXPECT_GE(s.buffList.size(), 3u);
  for (const auto& [id, n] : s.currentReses) EXPECT_LE(std::stoi(id.substr(4)), 3) << id;
  ASSERT_EQ(RunSnapshot(run), before);

  // The celebration, then the closing button.
  auto* end = static_cast<ModeEndTuto*>(modes->GetMode("endtuto"));
  EXPECT_TRUE(end->ref_particle.Get()->IsPlaying());
  h->Advance(1.5f);
  h->Screenshot("tutorial_celebration");
  ASSERT_NE(RecordOnDisk(), "true");
  ASSERT_TRUE(h->Tap(FindActive(end->GetView(), "ButtonGame"))) << h->LastError();
  EXPECT_EQ(RecordOnDisk(), "true") << "written before the start screen opens";
  EXPECT_FALSE(end->ref_particle.Get()->IsPlaying());

  // The start screen on top of the tutorial, reached from its end, on a
  // fresh run.
  h->Advance(0.6f);
  Mission_Start* start = Current<Mission_Start>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(MissionDirector::s()->m_missionKeys, (std::vector<std::string>{"Mission_Tutorial", "Mission_Start"}));
  EXPECT_TRUE(start->tutorial_end);
  EXPECT_EQ(run.time_index, 1);
  EXPECT_EQ(run.currentModeID, "normal");
  EXPECT_TRUE(run.buffList.empty());
  EXPECT_EQ(run.calScore, 0);

  // On into the real run's first node: no tutorial buff in its piles.
  ASSERT_TRUE(h->Tap(FindActive(start->GetView(), "ButtonProfile"))) << h->LastError();
  h->Advance(0.6f);
  Window_Profiles* profiles = Shown<Window_Profiles>();
  ASSERT_NE(profiles, nullptr);
  std::vector<Prop_Profile*> avatars = profiles->ref_profileParent->GetComponentsInChildren<Prop_Profile>();
  ASSERT_FALSE(avatars.empty());
  ASSERT_TRUE(h->Tap(avatars[0]->GetView())) << h->LastError();
  h->Advance(0.3f);
  ASSERT_TRUE(h->Tap(FindActive(start->GetView(), "ButtonRandomName"))) << h->LastError();
  ASSERT_TRUE(h->Tap(FindActive(start->GetView(), "ButtonStart"))) << h->LastError();
  h->Advance(0.6f);
  Mission_Game* game = Current<Mission_Game>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(run.time_index, 1);
  EXPECT_FALSE(run.playerName.empty());
  EXPECT_FALSE(run.pileBuffCards.empty());
  for (const CardModel& c : run.pileBuffCards)
    ASSERT_NE(GameData::GetData<Data_Buff>(c.cardID()).condition, "tutorial") << c.cardID();
  auto* table = game->GetView()->Find("Panel_Mode")->GetComponent<Panel_Mode>();
  ASSERT_NE(table, nullptr);
  ModeBase* normal = table->GetMode("normal");
  ASSERT_NE(normal, nullptr);
  EXPECT_TRUE(normal->TableHasCards());
  for (const CardModel& c : normal->CardTable) {
    if (c.cardType() == Enum_CardType::BuffCard) {
      EXPECT_EQ(c.cardID().rfind("BT_", 0), std::string::npos);
    }
  }

  // The next program start goes past the tutorial to the start screen.
  Boot();
  ASSERT_TRUE(Save().record_tutorial);
  StartFromTitle();
  EXPECT_NE(Current<Mission_Start>(), nullptr);
  EXPECT_EQ(Current<Mission_Tutorial>(), nullptr);
}

TEST_F(TutorialE2E, LeavingByTheSettingsWindowKeepsTheTutorialToBePlayed) {
  StartFromTitle();
  Mission_Tutorial* screen = Current<Mission_Tutorial>();
  ASSERT_NE(screen, nullptr);
  CloseInform();
  ASSERT_TRUE(h->Tap(FindActive(screen->GetView(), "ButtonSetting"))) << h->LastError();
  h->Advance(0.5f);
  Window_Setting* settings = Shown<Window_Setting>();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(h->Tap(FindActive(settings->GetView(), "ButtonReturnTitle"))) << h->LastError();
  h->Advance(0.6f);
  EXPECT_NE(Current<Mission_Title>(), nullptr);
  EXPECT_FALSE(Save().record_tutorial);
  EXPECT_NE(RecordOnDisk(), "true");

  // Started again, after a new boot too: the tutorial once more.
  Boot();
  StartFromTitle();
  EXPECT_NE(Current<Mission_Tutorial>(), nullptr);
}
