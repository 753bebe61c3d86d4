// Card operations and run-state operations: dealing, applying, discarding,
// reviving, resources, tasks, card texts and the time nodes.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/run/CardOperations.h"
#include "examyear/run/GameMethod.h"
#include "run_world.h"

namespace {

// Builds the JSON text of a time node table whose node i has mode "m" plus i, so a test can tell
// from the mode alone which node was entered. The comma goes before each entry but the first, and
// a count of 0 gives an empty object.
std::string TimeNodes(int count) {
  std::string s = "{";
  for (int i = 1; i <= count; ++i)
    s += std::string(i > 1 ? "," : "") + "\"" + GameMethod::Pad4("Tnode_", i) + "\": {\"mode\": \"m" +
         std::to_string(i) + "\"}";
  return s + "}";
}

// The small world these tests share: three resources with one card each, one buff, one effect, two
// tasks and a chosen number of time nodes. The tables are loaded before the status is cleared and
// the controller is bound to it. The tests then rely on the starting state without setting it:
// every resource held at 0, filled piles and a score of 750.
struct CardWorld : RulesWorld {
  Controller_Game* controller = nullptr;
  CardWorld(int timeNodes = 10) {
    Table<Data_Res>(R"({"Res_0001": {"type_id": "chinese", "count": 1},
                        "Res_0002": {"type_id": "math", "count": 1},
                        "Res_0003": {"type_id": "english", "count": 1}})");
    Table<Data_Buff>(R"({"B_1": {"rule": "Point1", "res_a": "Res_0001", "res_b": "", "res_c": "", "value_x": 2}})");
    Table<Data_Effect>(R"({"E_supply": {"rule": "supply", "res_a": "", "res_b": "", "res_c": "", "value_y": 4}})");
    Table<Data_Task>(R"({"T_1": {}, "T_2": {}})");
    Table<Data_TimeNode>(TimeNodes(timeNodes));
    Status().Clear();
    controller = scene.Root()->AddComponent<Controller_Game>();
    controller->BindStatus(Status());
  }
};

CardModel Res(const char* id) { return {id, Enum_CardType::ResCard}; }
CardModel Buff(const char* id) { return {id, Enum_CardType::BuffCard}; }
CardModel Effect(const char* id) { return {id, Enum_CardType::EffectCard}; }

}  // namespace

// The pile is refilled on each trial because a deal takes its card out. Two of the three cards are
// equal, so a uniform pick over cards gives 2/3, while a pick over distinct ids would give 1/2,
// far outside the 0.04 margin. The fixed seed makes the count repeatable.
TEST(RunCards, DealCardIsUniformOverTheSelectedPiles) {
  CardWorld w;
  engine::Random::Seed(7);
  int first = 0;
  const int trials = 3000;
  for (int i = 0; i < trials; ++i) {
    w.Status().pileResCards = {Res("Res_0001"), Res("Res_0001"), Res("Res_0002")};
    CardModel c = w.controller->DealCard(Enum_CardType::ResCard);
    if (c == Res("Res_0001")) ++first;
    ASSERT_EQ(w.Status().pileResCards.size(), 2u);
  }
  EXPECT_NEAR(first / double(trials), 2.0 / 3.0, 0.04);

  // Resource and effect mask with an empty resource pile: effect cards only.
  w.Status().pileResCards.clear();
  w.Status().pileEffectCards = {Effect("E_supply")};
  w.Status().pileBuffCards = {Buff("B_1")};
  EXPECT_EQ(w.controller->DealCard(Enum_CardType::ResCard | Enum_CardType::EffectCard), Effect("E_supply"));
  EXPECT_TRUE(w.Status().pileEffectCards.empty());
  EXPECT_EQ(w.Status().pileBuffCards.size(), 1u);

  // Dry piles deal from their own graves, never from another kind's.
  w.Status().graveEffectCards = {Effect("E_supply")};
  w.Status().graveResCards = {Res("Res_0003")};
  EXPECT_EQ(w.controller->DealCard(Enum_CardType::EffectCard), Effect("E_supply"));
  EXPECT_TRUE(w.Status().graveEffectCards.empty());
  EXPECT_EQ(w.Status().graveResCards.size(), 1u);

  engine::Log::Capture log;
  // The effect pile and grave are both empty by now, and the card still in the resource grave must
  // not be used. NullCard selects no pile at all. Each call returns a null card and logs one
  // warning.
  EXPECT_TRUE(w.controller->DealCard(Enum_CardType::EffectCard).IsNull());
  EXPECT_TRUE(w.controller->DealCard(Enum_CardType::NullCard).IsNull());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Controller_Game.DealCard] card.Count == 0."));
}

TEST(RunCards, ProcessCardAppliesEachKindAndRefreshes) {
  CardWorld w;
  CountingNavigation nav;
  w.controller->ProcessCard(Res("Res_0002"));
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), 1);
  w.controller->ProcessCard(Buff("B_1"));
  w.controller->ProcessCard(Buff("B_1"));
  // Duplicates stay as separate entries, so the same buff can be held twice.
  EXPECT_EQ(w.Status().buffList, (std::vector<std::string>{"B_1", "B_1"}));
  EXPECT_EQ(nav.refreshes, 3);
  // An effect runs its rule and refreshes the controller itself (isRound cleared).
  w.Status().isRound = true;
  w.controller->ProcessCard(Effect("E_supply"));
  // Res_0001 goes from 0 to the effect's value_y of 4, and Res_0002 keeps the 1 it got from its
  // card above.
  EXPECT_EQ(w.Status().currentReses.at("Res_0001"), 4);
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), 1);
  EXPECT_FALSE(w.Status().isRound);

  engine::Log::Capture log;
  w.controller->ProcessCard(CardModel::Null());
  // A valid kind does not help a card without an id; both calls are refused with a warning.
  w.controller->ProcessCard(CardModel("", Enum_CardType::ResCard));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Controller_Game.ProcessCard] NULL card.cardID == \"\"."));
}

// Follows cards from a table slot to the grave of their kind and back. The slot is nulled, not
// erased, so the other indexes stay valid.
TEST(RunCards, SendGraveAndRevive) {
  CardWorld w;
  std::vector<CardModel> table = {Effect("E_supply"), Res("Res_0001"), CardModel::Null()};
  w.controller->SendGrave(table, 0);
  EXPECT_EQ(w.Status().graveEffectCards, (std::vector<CardModel>{Effect("E_supply")}));
  EXPECT_TRUE(table[0].IsNull());
  EXPECT_EQ(table[0].cardType(), Enum_CardType::NullCard);
  w.controller->SendGrave(table, 1);
  EXPECT_EQ(w.Status().graveResCards.size(), 1u);
  {
    engine::Log::Capture log;
    w.controller->SendGrave(table, 2);
    w.controller->SendGrave(table, 3);
    w.controller->SendGrave(table, -1);
    // Only the null card in slot 2 logs. Indexes 3 and -1 lie outside the three slots and are
    // ignored silently.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Controller_Game.SendGrave] cardTable[index].cardID == \"\"."));
  }
  CardModel card;
  ASSERT_TRUE(w.controller->TryReviveCard(Enum_CardType::ResCard, card));
  EXPECT_EQ(card, Res("Res_0001"));
  EXPECT_TRUE(w.Status().graveResCards.empty());
  engine::Log::Capture log;
  EXPECT_FALSE(w.controller->TryReviveCard(Enum_CardType::ResCard | Enum_CardType::BuffCard, card));
  // The card still held Res_0001 from the revival above, so a failed call must overwrite it with
  // null. The effect card in its own grave does not count, as the mask leaves that kind out.
  EXPECT_TRUE(card.IsNull());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Controller_Game.ReviveCard] card.Count == 0."));
}

TEST(RunCards, GenerateResCardCoversEveryResourceAndLeavesPiles) {
  CardWorld w;
  auto piles = w.Status().pileResCards;
  std::set<std::string> seen;
  // With three ids, 200 even draws miss one with a chance of about 2 in 10^35, so no seed is
  // needed.
  for (int i = 0; i < 200; ++i) {
    CardModel c = w.controller->GenerateResCard();
    EXPECT_EQ(c.cardType(), Enum_CardType::ResCard);
    seen.insert(c.cardID());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Res_0001", "Res_0002", "Res_0003"}));
  // Compared with a copy taken before the draws, so a changed order would fail as well as a
  // missing card.
  EXPECT_EQ(w.Status().pileResCards, piles);
}

TEST(RunCards, AddResCountsAgainstTheRunningTask) {
  CardWorld w;
  CountingNavigation nav;
  ResTask& t = w.Status().currentTask;
  t.isGoing = true;
  t.checkRes = "Res_0002";
  t.checkValue = 3;
  GameMethod::AddRes(w.Status(), "Res_0002", -2, false);
  // The check value is what the task still needs: losing 2 raises it from 3 to 5, and the gain of
  // 5 below brings it to 0 and finishes the task. The last argument decides whether the screen is
  // refreshed.
  EXPECT_EQ(t.checkValue, 5);
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), -2);
  EXPECT_EQ(nav.refreshes, 0);
  GameMethod::AddRes(w.Status(), "Res_0002", 5, true);
  EXPECT_TRUE(t.isDone);
  EXPECT_EQ(nav.refreshes, 1);
  // An id that is not held is refused, not added.
  engine::Log::Capture log;
  GameMethod::AddRes(w.Status(), "Res_0009", 1, true);
  EXPECT_FALSE(w.Status().currentReses.contains("Res_0009"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameMethod.AddRes]"));

  GameMethod::AddScore(w.Status(), -15, true);
  EXPECT_EQ(w.Status().attachedScore, -15);
  GameMethod::AddScore(w.Status(), INT32_MAX, false);  // 32-bit, no undefined overflow
  EXPECT_EQ(w.Status().attachedScore, INT32_MAX - 15);
  GameMethod::AddScore(w.Status(), INT32_MAX, false);  // saturates at the limit, never wraps
  EXPECT_EQ(w.Status().attachedScore, INT32_MAX);
  // The attached score is kept apart from this one, which none of the additions touch.
  EXPECT_EQ(w.Status().calScore, 750);
  GameMethod::AddRes(w.Status(), "Res_0002", INT32_MAX, false);
  GameMethod::AddRes(w.Status(), "Res_0002", INT32_MAX, false);
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), INT32_MAX);
  // Two calls are needed to reach the lower limit: INT32_MAX plus INT32_MIN is only -1, and the
  // second call then saturates.
  GameMethod::AddRes(w.Status(), "Res_0002", INT32_MIN, false);
  GameMethod::AddRes(w.Status(), "Res_0002", INT32_MIN, false);
  EXPECT_EQ(w.Status().currentReses.at("Res_0002"), INT32_MIN);
}

TEST(RunCards, TaskOperations) {
  CardWorld w;
  CountingNavigation nav;
  ResTask& t = w.Status().currentTask;
  t.isGoing = true;
  t.checkRes = "Res_0001";
  t.checkValue = 1;
  GameMethod::TaskResGoes(w.Status(), "Res_0001");
  EXPECT_TRUE(t.isDone);
  GameMethod::TaskTimeGoes(w.Status());
  // One refresh from each of the two task calls.
  EXPECT_EQ(nav.refreshes, 2);
  GameMethod::ChangeRandomTask(w.Status(), false);
  EXPECT_TRUE(t.taskID == "T_1" || t.taskID == "T_2");
  // With no task left to draw, the call must log a warning instead of picking from an empty pile.
  w.Status().pileTasks.clear();
  engine::Log::Capture log;
  GameMethod::ChangeRandomTask(w.Status(), true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[GameMethod.ChangeRandomTask]"));
}

TEST(RunCards, ResourceIconsAndCardTexts) {
  CardWorld w;
  // The sprite name is the row's type_id, not the resource id. An empty or unknown id gives an
  // empty string, so it vanishes from a card text.
  EXPECT_EQ(GameMethod::GetResIDString("Res_0002"), "<sprite=\"ResIconSpriteAsset\" name=\"math\">");
  EXPECT_EQ(GameMethod::GetResIDString(""), "");
  EXPECT_EQ(GameMethod::GetResIDString("Res_0404"), "");
  struct Case {
    const char* caption;
    const char* expected;
  };
  // Placeholders 0 to 2 become resource icons and 3 to 5 the values 2, 5 and -7. In the second
  // case {1} is empty and {2} is an unknown id, so both leave nothing behind. Doubled braces give
  // single ones.
  const Case cases[] = {
      {"{3}+{4}", "2+5"},
      {"每张{0}得{3}分，{1}{2}", "每张<sprite=\"ResIconSpriteAsset\" name=\"chinese\">得2分，"},
      {"{5}{{x}}", "-7{x}"},
      {"{9}张", "{9}张"},  // unknown placeholder kept as written
      {"{3", "{3"},
  };
  for (auto& c : cases)
    EXPECT_EQ(GameMethod::CardTextFormat(c.caption, "Res_0001", "", "Res_0404", 2, 5, -7), c.expected) << c.caption;
  // An empty result means the template is accepted; otherwise the string is not empty. The check
  // is stricter than the formatter, which keeps an unknown placeholder as it stands.
  EXPECT_EQ(GameMethod::CheckCardTextTemplate("{0}得{3}分"), "");
  EXPECT_NE(GameMethod::CheckCardTextTemplate("{6}"), "");
  EXPECT_NE(GameMethod::CheckCardTextTemplate("a}b"), "");
}

TEST(RunCards, NextTimeNodeAdvancesAndEnds) {
  CardWorld w(10);
  CountingNavigation nav;
  GameStatus& s = w.Status();
  s.isRound = false;
  GameMethod::NextTimeNode(w.Status(), false);
  // The index counts from 1, so the first advance lands on node 2 and opens a new round.
  EXPECT_EQ(s.time_index, 2);
  EXPECT_EQ(s.currentModeID, "m2");
  EXPECT_TRUE(s.isRound);
  EXPECT_EQ(nav.refreshes, 0);
  s.time_index = 10;
  s.currentModeID = "m10";
  GameMethod::NextTimeNode(w.Status(), true);
  EXPECT_TRUE(s.isEnd);
  // Past the last node the run is marked as ended and the mode stays that of node 10.
  EXPECT_EQ(s.currentModeID, "m10");
  EXPECT_EQ(nav.refreshes, 1);
}

TEST(RunCards, RunNeverWalksIntoTheTutorialNodes) {
  // 48 run nodes followed by the tutorial's; a retake after the last run
  // node must end the run, not enter a tutorial mode.
  CardWorld w(54);
  GameStatus& s = w.Status();
  // Starts one node short of the last run node. The run ends after 48 although the table has 54
  // rows, while the ten-row table above ends it at 10, so both limits have to hold.
  s.time_index = 47;
  GameMethod::NextTimeNode(w.Status(), false);
  EXPECT_EQ(s.currentModeID, "m48");
  EXPECT_FALSE(s.isEnd);
  GameMethod::NextTimeNode(w.Status(), false);
  EXPECT_TRUE(s.isEnd);
  EXPECT_EQ(s.currentModeID, "m48");
}

TEST(RunCards, ARunWithAReDealAtEveryNodeNeverMeetsAnEmptyTable) {
  // A small deck that runs dry at once (3 resources, 1 buff, 1 effect),
  // dealt as the Normal table is (three buff-or-effect slots, six resource
  // slots) and re-dealt at every node, every card discarded; 48 nodes and a
  // retake's eight more.
  CardWorld w;
  GameStatus& s = w.Status();
  for (int node = 1; node <= 56; ++node) {
    for (int deal = 0; deal < 2; ++deal) {
      std::vector<CardModel> table;
      // Only two cards can fill the first three slots and only three the six resource slots, so
      // some slots are null in every deal. From the second deal on, cards have to come back from
      // the graves.
      for (int i = 0; i < 9; ++i)
        table.push_back(CardOperations::DealCard(
            s, i < 3 ? Enum_CardType::BuffCard | Enum_CardType::EffectCard : Enum_CardType::ResCard));
      // The first slots of each kind are never empty while its cards exist.
      ASSERT_FALSE(table[0].IsNull()) << "node " << node << ", deal " << deal;
      ASSERT_FALSE(table[1].IsNull()) << "node " << node << ", deal " << deal;
      ASSERT_FALSE(table[3].IsNull()) << "node " << node << ", deal " << deal;
      // Null slots are skipped, since discarding one only logs a warning. Every dealt card is back
      // in a grave before the next deal.
      for (int i = 0; i < 9; ++i)
        if (!table[size_t(i)].IsNull()) CardOperations::SendGrave(s, table, i);
    }
  }
  EXPECT_EQ(s.graveResCards.size() + s.pileResCards.size(), 3u);  // nothing lost, nothing made
}
