// The tutorial played through taps on a fresh save folder, as the program
// opens it: every node to the closing mode (each node's message once, its
// picks, the score against the buffs held, the pile window), then the
// closing button: the finished tutorial on disk before the next screen
// opens, and a fresh real run. The run's state is never touched by the
// tutorial. A second boot skips the tutorial; leaving it by the settings
// window keeps it to be played. Screenshots of each node, a pick in flight,
// the pile window and the celebration go to the tests' output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/random/Random.h"
#include "engine/widgets/Particles.h"
#include "engine/widgets/RichLabel.h"
#include "examyear/app/StartPlay.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/Window_Piles.h"
#include "examyear/run/BuffScore.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/Window_Setting.h"
#include "examyear/tutorial/ModeEndTuto.h"
#include "tutorial_world.h"

namespace fs = std::filesystem;

namespace {

// A fresh persistent data folder for the save file.
struct SaveFolder {
  fs::path dir = fs::temp_directory_path() / ("examyear_tutorial_e2e_" + std::to_string(::getpid()));
  SaveFolder() {
    fs::remove_all(dir);
    setenv("EXAMYEAR_DATA_DIR", dir.c_str(), 1);
  }
  ~SaveFolder() {
    unsetenv("EXAMYEAR_DATA_DIR");
    fs::remove_all(dir);
  }
  // record_tutorial as the file on disk says it ("" when absent).
  std::string RecordOnDisk() const {
    std::ifstream in(dir / "Savefile" / "save_status.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    size_t at = s.find("\"record_tutorial\"");
    if (at == std::string::npos) return "";
    at = s.find_first_not_of(" :", at + 17);
    return s.substr(at, s.compare(at, 4, "true") == 0 ? 4 : 5);
  }
};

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

BootOptions WithSave() { return {.audio = false}; }

}  // namespace

TEST(TutorialE2E, EveryNodeByTapsThenTheClosingButtonRecordsItAndStartsARealRun) {
  SaveFolder save;
  TutorialWorld w(WithSave());
  ASSERT_NE(w.root, nullptr);
  ASSERT_TRUE(w.root->StartupOk()) << w.root->StartupError();
  engine::Random::Seed(11);
  ASSERT_EQ(save.RecordOnDisk(), "false");

  // The run's state as the program holds it before any screen.
  GameStatus& run = GameData::Status();
  const std::string before = RunSnapshot(run);

  StartPlay();  // the play command: the tutorial, not yet finished
  w.h.Advance(0.5f);
  w.screen = MissionDirector::GetCurrent<Mission_Tutorial>();
  ASSERT_NE(w.screen, nullptr);
  GameStatus& s = w.Status();

  std::map<int, std::string> messages;  // node -> title shown
  std::map<int, int> picks;             // node -> picks made
  bool pilesSeen = false, flightShot = false;
  int steps = 0;
  while (s.currentModeID != "endtuto" && steps++ < 600) {
    ASSERT_EQ(RunSnapshot(run), before) << "the tutorial touched the run's state at node " << s.time_index;
    if (Window_Inform* inform = w.ShownInform()) {
      EXPECT_FALSE(messages.count(s.time_index)) << "a second message at node " << s.time_index;
      messages[s.time_index] = inform->ref_title.Get()->Text();
      w.h.Advance(0.8f);  // fully open
      w.h.Screenshot("tutorial_node" + std::to_string(s.time_index) + "_message");
      ASSERT_TRUE(w.CloseInform());
      continue;
    }
    if (Project::s()->NoTouch()) {
      w.h.Advance(0.1f);
      continue;
    }
    ModeBase* mode = w.Current();
    ASSERT_NE(mode, nullptr) << s.currentModeID;
    // The lesson of node 4 is the pile window: what is held, in order.
    if (s.time_index == 4 && !pilesSeen) {
      ASSERT_TRUE(w.h.Tap(w.Screen("ButtonPiles"))) << w.h.LastError();
      w.h.Advance(0.5f);
      Window_Piles* piles = WindowDirector::s()->Get<Window_Piles>();
      ASSERT_NE(piles, nullptr);
      EXPECT_TRUE(piles->GetView()->ActiveInHierarchy());
      ASSERT_EQ(piles->Items().size(), s.buffList.size());
      for (size_t i = 0; i < s.buffList.size(); ++i)
        EXPECT_EQ(piles->Items()[i]->ref_text.Get()->Text(), Prop_BuffItem::LineText(s.buffList[i]));
      w.h.Screenshot("tutorial_piles");
      ASSERT_TRUE(w.h.Tap(w.FindActive(piles->GetView(), "ButtonClose"))) << w.h.LastError();
      w.h.Advance(0.5f);
      EXPECT_FALSE(piles->GetView()->ActiveInHierarchy());
      pilesSeen = true;
      continue;
    }
    int pick = -1;
    for (int i = 0; i < mode->SlotCount() && pick < 0; ++i)
      if (mode->HasCard(i) && !mode->PropCard(i)->IsBack()) pick = i;
    if (pick < 0) {  // still turning face up
      w.h.Advance(0.1f);
      continue;
    }
    if (picks[s.time_index] == 0) w.h.Screenshot("tutorial_node" + std::to_string(s.time_index));
    const int node = s.time_index;
    ASSERT_TRUE(w.TapCard(mode, pick)) << w.h.LastError();
    ++picks[node];
    if (!flightShot && node == 3) {
      w.h.Advance(0.45f);
      w.h.Screenshot("tutorial_pick_in_flight");
      flightShot = true;
    }
    w.h.Advance(0.7f);
    // The state holds the score of what it holds, and the board shows it.
    EXPECT_EQ(s.calScore, BuffScore::CalScore(s, GameData::GetData<Data_Buff>()).score);
  }
  ASSERT_EQ(s.currentModeID, "endtuto");
  const int closing = static_cast<int>(GameData::GetData<Data_TimeNode>().Dict.size()) - TutorialScript::TNODE_DISTANCE;
  EXPECT_EQ(s.time_index, closing);
  w.h.Advance(0.8f);
  if (w.ShownInform()) {
    messages[s.time_index] = w.ShownInform()->ref_title.Get()->Text();
    w.h.Screenshot("tutorial_node" + std::to_string(s.time_index) + "_message");
    ASSERT_TRUE(w.CloseInform());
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
  auto* end = static_cast<ModeEndTuto*>(w.Current());
  EXPECT_TRUE(end->ref_particle.Get()->IsPlaying());
  w.h.Advance(1.5f);
  w.h.Screenshot("tutorial_celebration");
  ASSERT_EQ(save.RecordOnDisk(), "false");
  ASSERT_TRUE(w.h.Tap(w.FindActive(end->GetView(), "ButtonGame"))) << w.h.LastError();
  EXPECT_EQ(save.RecordOnDisk(), "true") << "written before the next screen opens";
  EXPECT_FALSE(end->ref_particle.Get()->IsPlaying());

  // No start screen yet: a real run with a default student on the game screen.
  w.h.Advance(0.6f);
  Mission_Game* game = MissionDirector::GetCurrent<Mission_Game>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(run.time_index, 1);
  EXPECT_EQ(run.currentModeID, "normal");
  EXPECT_TRUE(run.buffList.empty());
  EXPECT_FALSE(run.playerName.empty());
  for (const CardModel& c : run.pileBuffCards)
    ASSERT_NE(GameData::GetData<Data_Buff>(c.cardID()).condition, "tutorial") << c.cardID();
}

TEST(TutorialE2E, ASecondBootSkipsTheTutorialAndTheSettingsWayOutKeepsIt) {
  SaveFolder save;
  {
    // Left through the settings window: still to be played.
    TutorialWorld w(WithSave());
    ASSERT_NE(w.root, nullptr);
    StartPlay();
    w.h.Advance(0.5f);
    ASSERT_NE(MissionDirector::GetCurrent<Mission_Tutorial>(), nullptr);
    w.CloseInform();
    ASSERT_TRUE(w.h.Tap(w.Screen("ButtonSetting"))) << w.h.LastError();
    w.h.Advance(0.5f);
    Window_Setting* settings = WindowDirector::s()->Get<Window_Setting>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(w.h.Tap(w.FindActive(settings->GetView(), "ButtonReturnTitle"))) << w.h.LastError();
    w.h.Advance(0.6f);
    EXPECT_EQ(save.RecordOnDisk(), "false");
    EXPECT_FALSE(GameData::GetSave<Save_Status>().Data.record_tutorial);
    // Finished this time.
    GameData::GetSave<Save_Status>().Data.record_tutorial = true;
    ASSERT_TRUE(GameData::GetSave<Save_Status>().Save());
  }
  TutorialWorld again(WithSave());
  ASSERT_NE(again.root, nullptr);
  StartPlay();
  again.h.Advance(0.5f);
  EXPECT_NE(MissionDirector::GetCurrent<Mission_Game>(), nullptr) << "the tutorial again after it was finished";
}
