// The tutorial run: its own state, the scripted deals, a pick on the
// tutorial screen, the node change and its message, the card operations,
// the closing mode's refresh and its button without a start screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/widgets/Particles.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/Panel_Res.h"
#include "examyear/modes/Prop_AwardObject.h"
#include "examyear/modes/Prop_AwardsParent.h"
#include "examyear/modes/Prop_Res.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/tutorial/ModeEndTuto.h"
#include "tutorial_world.h"

namespace {

// A multiset ignores the order in which cards came out but still counts copies, so two of Res_0001
// do not match one.
std::multiset<std::string> Ids(const std::vector<CardModel>& cards) {
  std::multiset<std::string> ids;
  for (const CardModel& c : cards) ids.insert(c.cardID());
  return ids;
}

// Pads numbers below ten to two digits: Numbered("BT_2_", 6) gives BT_2_01 up to BT_2_06. An n of
// 0 gives an empty set.
std::multiset<std::string> Numbered(const std::string& prefix, int n) {
  std::multiset<std::string> ids;
  for (int i = 1; i <= n; ++i) ids.insert(prefix + (i < 10 ? "0" : "") + std::to_string(i));
  return ids;
}

bool IsTutorialResource(const std::string& id) { return id == "Res_0001" || id == "Res_0002" || id == "Res_0003"; }

// The fields of the run's state that play changes.
std::string RunSnapshot(const GameStatus& s) {
  // Piles go in by size, resources with their counts, buffs in list order. The text serves to
  // compare a before with an after, so the first values may run together without separators.
  std::string t = std::to_string(s.isRound) + std::to_string(s.isEnd) + s.currentModeID + std::to_string(s.time_index) +
                  "/" + std::to_string(s.calScore) + "/" + std::to_string(s.adCount) + "/" +
                  std::to_string(s.pileResCards.size()) + "/" + std::to_string(s.pileBuffCards.size());
  for (const auto& [id, n] : s.currentReses) t += " " + id + "=" + std::to_string(n);
  for (const auto& id : s.buffList) t += " " + id;
  return t;
}

// Sets up a controller without opening the tutorial screen, which is why the two Init calls are
// made by hand. Each call adds another child view with its own controller, so the second seed of
// the deal test starts with full lists and a fresh status.
Controller_Tutorial* BareController(TutorialWorld& w) {
  auto* con = w.h.Root()->CreateChild("Tutorial")->AddComponent<Controller_Tutorial>();
  con->InitTutorialStatus();
  con->InitTutorialBuffPiles();
  return con;
}

}  // namespace

TEST(TutorialDeals, NodesOneToFiveDealTheirListsLaterNodesTheThreeSubjects) {
  TutorialWorld w;
  ASSERT_NE(w.root, nullptr);
  struct Case {
    int node;
    int draws;
    std::multiset<std::string> dealt;  // empty: only the first three subjects
  };
  std::multiset<std::string> twoOfEach = {"Res_0001", "Res_0001", "Res_0002", "Res_0002", "Res_0003", "Res_0003"};
  // For nodes 1 to 5 the draw count is the length of the node's list, so the list is used up
  // exactly and one more draw shows the empty case. Nodes 6 and 9 keep dealing through all 60
  // draws.
  const Case cases[] = {
      {1, 3, {"Res_0001", "Res_0002", "Res_0003"}},
      {2, 6, Numbered("BT_2_", 6)},
      {3, 6, twoOfEach},
      {4, 4, Numbered("BT_5_", 4)},
      {5, 12, {}},
      {6, 60, {}},
      {9, 60, {}},
  };
  for (uint32_t seed : {1u, 7u}) {
    engine::Random::Seed(seed);
    Controller_Tutorial* con = BareController(w);
    for (const Case& c : cases) {
      SCOPED_TRACE("node " + std::to_string(c.node) + ", seed " + std::to_string(seed));
      con->m_tutorialStatus.time_index = c.node;
      std::vector<CardModel> dealt;
      // The type asked for stays ResCard, yet nodes 2 and 4 must give BT_ cards: during the
      // scripted nodes the node decides what is dealt, not the argument.
      for (int i = 0; i < c.draws; ++i) dealt.push_back(con->DealCard(Enum_CardType::ResCard));
      if (!c.dealt.empty()) {
        EXPECT_EQ(Ids(dealt), c.dealt);
      } else if (c.node == 5) {
        // Node 5 mixes two kinds: six BT_4_ buffs that must come out once each, and six resources
        // checked by number and membership alone, because the script does not fix how often each
        // subject appears.
        std::multiset<std::string> buffs, res;
        for (const CardModel& d : dealt) (d.cardType() == Enum_CardType::BuffCard ? buffs : res).insert(d.cardID());
        EXPECT_EQ(buffs, Numbered("BT_4_", 6));
        EXPECT_EQ(res.size(), 6u);
        EXPECT_TRUE(std::all_of(res.begin(), res.end(), IsTutorialResource));
      } else {
        // With even odds, the chance that 60 draws miss one of the three subjects is about 3 x
        // (2/3)^60, far below one in a billion, and the fixed seeds make the result repeatable.
        std::set<std::string> seen;
        for (const CardModel& d : dealt) {
          EXPECT_EQ(d.cardType(), Enum_CardType::ResCard);
          seen.insert(d.cardID());
        }
        EXPECT_EQ(seen, (std::set<std::string>{"Res_0001", "Res_0002", "Res_0003"}));
      }
      // A used-up list gives the null card with a warning: the slot stays empty.
      if (c.node <= 5) {
        // Cleared first, so the warning found below can come from this one draw and not from an
        // earlier node.
        w.h.Log().Clear();
        EXPECT_TRUE(con->DealCardTutorial().IsNull());
        EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Warning, "[Controller_Tutorial.RandomOut]"));
      }
    }
    std::vector<CardModel> empty;
    EXPECT_TRUE(Controller_Tutorial::RandomOut(empty).IsNull());
  }
}

TEST(TutorialState, AFreshRunHoldingExactlyTheFirstThreeSubjects) {
  TutorialWorld w;
  ASSERT_NE(w.root, nullptr);
  // Whatever the table holds beyond them, the first three stay with their counts.
  struct Case {
    int resources;
    std::vector<std::string> held;
  };
  // An empty held list stands for the usual three subjects. The row with two resources shows that
  // trimming does not add a missing third one.
  for (const Case& c : {Case{9, {}}, Case{10, {}}, Case{2, {"Res_0001", "Res_0002"}}}) {
    GameStatus s;
    // Counts differ by id, 10 for Res_0001 up to 30 for Res_0003, so a kept entry with another's
    // count is noticed. The check below derives the same number from the last digit of the id.
    for (int i = 1; i <= c.resources; ++i) s.currentReses.insert_or_assign(GameMethod::Pad4("Res_", i), i * 10);
    Controller_Tutorial::KeepTutorialResources(s);
    std::vector<std::string> ids;
    for (const auto& [id, n] : s.currentReses) {
      ids.push_back(id);
      EXPECT_EQ(n, (id.back() - '0') * 10) << id;
    }
    std::vector<std::string> expected = c.held.empty() ? std::vector<std::string>{"Res_0001", "Res_0002", "Res_0003"}
                                                       : c.held;
    EXPECT_EQ(ids, expected) << c.resources << " resources";
  }

  GameStatus& run = GameData::Status();
  // The real run gets a resource outside the tutorial's three, so a set-up that trimmed or cleared
  // the wrong status would change the snapshot taken before Open.
  run.Clear();
  GameMethod::AddRes(run, "Res_0005", 2, false);
  const std::string before = RunSnapshot(run);
  ASSERT_NE(w.Open(), nullptr);
  GameStatus& s = w.Status();
  EXPECT_EQ(s.time_index, 1);
  EXPECT_EQ(s.currentModeID, "tutorial");
  EXPECT_FALSE(s.isRound);  // shown by the first refresh
  EXPECT_EQ(s.currentReses.size(), 3u);
  EXPECT_FALSE(s.pileResCards.empty());  // prepared like a fresh run
  EXPECT_EQ(w.Con()->PanelRes()->Reses().size(), 3u);
  // Modes read and write through this pointer. One still pointing at GameData::Status() would
  // apply tutorial picks to the real run.
  for (auto& m : w.Modes()->ref_modes) EXPECT_EQ(m.Get()->Status, &s) << m.Get()->ViewName();
  EXPECT_EQ(RunSnapshot(run), before) << "the tutorial's set-up touched the run's state";
  // Node 1's message is the one of record 49.
  ASSERT_NE(w.ShownInform(), nullptr);
  EXPECT_EQ(w.ShownInform()->ref_title.Get()->Text(), GameData::GetData<Data_TimeNode>("Tnode_0049").label.str());
}

TEST(TutorialScreen, APickIsFlownCountedAndShownAndTheLastOneStartsNodeTwo) {
  TutorialWorld w;
  ASSERT_NE(w.root, nullptr);
  engine::Random::Seed(3);
  GameStatus& run = GameData::Status();
  run.Clear();
  const std::string before = RunSnapshot(run);
  ASSERT_NE(w.Open(), nullptr);
  ASSERT_TRUE(w.CloseInform());
  ModeBase* mode = w.Current();
  ASSERT_EQ(mode->ViewName(), "ModeTutorial");
  ASSERT_EQ(mode->SlotCount(), 3);
  // Node 1 deals one card of each subject in shuffled order, so the slot holding Res_0002 has to
  // be searched for. If it is missing, at stays -1 and the assertion stops the test.
  int at = -1;
  for (int i = 0; i < 3; ++i)
    if (mode->CardTable[size_t(i)].cardID() == "Res_0002") at = i;
  ASSERT_GE(at, 0);
  w.h.Advance(0.3f);  // the cards have turned up

  ASSERT_TRUE(w.TapCard(mode, at)) << w.h.LastError();
  // The flight goes to the tutorial's own cell of the subject.
  Prop_Res* cell = w.Con()->PanelRes()->Find("Res_0002");
  // The flying award is a child of the award parent while it is under way, so it must be looked up
  // right after the tap, before the clock moves.
  Prop_AwardObject* flight = nullptr;
  for (auto& c : w.Con()->AwardParent()->GetView()->Children())
    if (auto* a = c->GetComponent<Prop_AwardObject>()) flight = a;
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->m_target.Get(), cell->GetView());
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), 0);  // applied after 0.5 s
  // 0.6 s passes the 0.5 s delay: the count goes from 0 to 1, the cell's label follows, and the
  // picked slot becomes a null card while the other slots stay.
  w.h.Advance(0.6f);
  EXPECT_TRUE(w.h.Log().Contains("Picked= " + std::to_string(at)));
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), 1);
  EXPECT_EQ(cell->ref_count.Get()->Text(), "1");
  EXPECT_TRUE(mode->CardTable[size_t(at)].IsNull());
  EXPECT_EQ(mode->currentCardCount, 1);

  // The second pick is the last: 0.5 s later the table is empty and node 2
  // runs its own view with the message of record 50.
  int other = at == 0 ? 1 : 0;
  ASSERT_TRUE(w.TapCard(mode, other));
  w.h.Advance(1.2f);
  EXPECT_EQ(w.Status().time_index, 2);
  EXPECT_EQ(w.Status().currentModeID, GameData::GetData<Data_TimeNode>("Tnode_0050").mode.str());
  // Three cards were dealt and two picked, so an empty table means the unpicked third card was
  // removed as well.
  EXPECT_FALSE(mode->TableHasCards());
  ModeBase* two = w.Current();
  EXPECT_NE(two, mode);
  EXPECT_TRUE(two->AnimIsActive());
  EXPECT_EQ(Ids(two->CardTable), Numbered("BT_2_", 6));
  ASSERT_NE(w.ShownInform(), nullptr);
  EXPECT_EQ(w.ShownInform()->ref_title.Get()->Text(), GameData::GetData<Data_TimeNode>("Tnode_0050").label.str());
  EXPECT_EQ(RunSnapshot(run), before) << "the tutorial's picks touched the run's state";
}

TEST(TutorialScreen, PastTheLastRecordTheTutorialEndsInsteadOfLookingUpAMissingNode) {
  TutorialWorld w;
  ASSERT_NE(w.root, nullptr);
  ASSERT_NE(w.Open(), nullptr);
  // Node numbers are record numbers shifted by TNODE_DISTANCE, so the table size less that
  // distance is the last node that has a record.
  const int last = static_cast<int>(GameData::GetData<Data_TimeNode>().Dict.size()) - TutorialScript::TNODE_DISTANCE;
  struct Case {
    int from;
    bool ends;
  };
  // The order matters: the step from last - 1 puts the closing mode in place, and the step from
  // last, which finds no record, must leave it there for the check after the loop.
  for (const Case& c : {Case{1, false}, Case{last - 1, false}, Case{last, true}}) {
    SCOPED_TRACE(c.from);
    GameStatus& s = w.Status();
    // The cases share one status, so the flags are reset; otherwise an isEnd left from an earlier
    // step could pass for the result of this one.
    s.time_index = c.from;
    s.isEnd = false;
    s.isRound = false;
    w.h.Log().Clear();
    w.Modes()->GetMode("tutorial")->NextTimeNode();
    EXPECT_EQ(s.time_index, c.from + 1);
    EXPECT_EQ(s.isEnd, c.ends);
    EXPECT_EQ(w.h.Log().Count(engine::LogLevel::Error), 0u);
    if (!c.ends) {
      EXPECT_EQ(s.currentModeID, GameData::GetData<Data_TimeNode>(TutorialScript::NodeRecordId(c.from + 1)).mode.str());
    }
  }
  EXPECT_EQ(w.Status().currentModeID, "endtuto");  // the closing mode stays
}

TEST(TutorialCards, PickedCardsAndDiscardsOnTheTutorialsState) {
  TutorialWorld w;
  ASSERT_NE(w.root, nullptr);
  Controller_Tutorial* con = BareController(w);
  GameStatus& s = con->m_tutorialStatus;
  struct Case {
    CardModel card;
    std::string warning;  // logged, nothing changes
    std::vector<std::string> buffs;
    int32_t chinese;
  };
  // The rows run in turn on one status and their expectations add up: the buff from the third row
  // is still held in the fourth, where the effect card changes neither buffs nor resources.
  const Case cases[] = {
      {CardModel::Null(), "[Controller_Game.ProcessCard]", {}, 0},
      {CardModel("Res_0001", Enum_CardType::ResCard), "", {}, 1},
      {CardModel("BT_2_01", Enum_CardType::BuffCard), "", {"BT_2_01"}, 1},
      {CardModel("Effect_0001", Enum_CardType::EffectCard), "", {"BT_2_01"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card.cardID());
    w.h.Log().Clear();
    con->ProcessCard(c.card);
    EXPECT_EQ(s.buffList, c.buffs);
    // at() throws for a missing key, so even the null card's row relies on the set-up having
    // entered Res_0001 with a count of 0.
    EXPECT_EQ(s.currentReses.at("Res_0001"), c.chinese);
    if (!c.warning.empty()) {
      EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Warning, c.warning));
    }
  }
  EXPECT_EQ(s.calScore, 10);  // one Chinese card under "每张语文+10分"

  // Slot 0 holds a card and slot 1 is empty. Indices -1 and 2 lie outside the table and are
  // ignored without a warning, the empty slot gives a warning, and slot 0 is cleared.
  std::vector<CardModel> table = {CardModel("Res_0002", Enum_CardType::ResCard), CardModel::Null()};
  w.h.Log().Clear();
  con->SendGrave(table, -1);
  con->SendGrave(table, 2);
  EXPECT_EQ(w.h.Log().Count(engine::LogLevel::Warning), 0u);
  con->SendGrave(table, 1);
  EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Warning, "[Controller_Game.SendGrave]"));
  con->SendGrave(table, 0);
  EXPECT_TRUE(table[0].IsNull());
  EXPECT_TRUE(s.graveResCards.empty());  // the tutorial has no graves
  // Starts as a real card, so finding it null afterwards shows that a refused revival overwrites
  // the output argument.
  CardModel revived("x", Enum_CardType::ResCard);
  EXPECT_FALSE(con->TryReviveCard(Enum_CardType::ResCard, revived));
  EXPECT_TRUE(revived.IsNull());
}

TEST(TutorialClosing, TheClosingModeCelebratesAtEachRefresh) {
  TutorialWorld w;
  ASSERT_NE(w.root, nullptr);
  ASSERT_NE(w.Open(), nullptr);
  auto* end = static_cast<ModeEndTuto*>(w.Modes()->GetMode("endtuto"));
  ASSERT_NE(end, nullptr);
  engine::Particles* particles = end->ref_particle.Get();
  ASSERT_NE(particles, nullptr);
  EXPECT_FALSE(particles->IsPlaying());
  // Jumps to node 5, so the next step reaches node 6, the closing one, without playing the nodes
  // between. The same jump is used in the test below.
  w.Status().time_index = 5;
  w.Modes()->GetMode("tutorial")->NextTimeNode();
  EXPECT_EQ(w.Status().currentModeID, "endtuto");
  EXPECT_TRUE(end->AnimIsActive());
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_TRUE(w.h.Log().Contains("[UIAudioManager.PlaySound]= Victory"));
  w.h.Advance(1.0f);
  EXPECT_GT(particles->Count(), 20u);
  // Dealing the piles away ends the celebration, so the particles must not outlive the mode's
  // turn.
  end->DealPiles();
  EXPECT_FALSE(particles->IsPlaying());
  EXPECT_EQ(end->ref_buttonText.Get()->Text(), GameData::GetData<Data_Vocab>("ModeEndTuto").text);
}

TEST(TutorialClosing, WithoutAStartScreenTheButtonStillLeadsIntoARun) {
  // The process id keeps test processes running side by side out of each other's save folder, and
  // the removal clears what an earlier process with the same id may have left.
  const std::string dir = (std::filesystem::temp_directory_path() / ("examyear_tutorial_" + std::to_string(::getpid())))
                              .string();
  std::filesystem::remove_all(dir);
  setenv("EXAMYEAR_DATA_DIR", dir.c_str(), 1);
  {
    // The data folder variable is set before this world starts. The inner block ends the world
    // before the variable is unset and the folder deleted. The replacement layout is registered
    // after construction, because the constructor registers the game's own layouts.
    TutorialWorld w({.audio = false});
    ASSERT_NE(w.root, nullptr);
    // A start screen whose layout has no screen on it: the move is refused.
    engine::Assets::RegisterLayout(std::string(GamePath::MissionPath) + "Mission_Start",
                                   [] { return std::make_unique<engine::View>("Mission_Start"); });
    ASSERT_NE(w.Open(), nullptr);
    w.Status().time_index = 5;
    w.Modes()->GetMode("tutorial")->NextTimeNode();
    // The result is ignored, since the button's path is what counts here, whether or not a message
    // was open.
    w.CloseInform();
    static_cast<ModeEndTuto*>(w.Modes()->GetMode("endtuto"))->GotoGame();
    EXPECT_TRUE(GameData::GetSave<Save_Status>().Data.record_tutorial);
    EXPECT_TRUE(w.h.Log().Contains(engine::LogLevel::Warning, "[ModeEndTuto.GotoGame] no start screen"));
    w.h.Advance(0.6f);
    EXPECT_NE(MissionDirector::GetCurrent<Mission_Game>(), nullptr);
    EXPECT_EQ(GameData::Status().time_index, 1);
    // The player had no start screen on which to choose a name, so the fallback has to supply one.
    EXPECT_FALSE(GameData::Status().playerName.empty());
  }
  unsetenv("EXAMYEAR_DATA_DIR");
  std::filesystem::remove_all(dir);
}
