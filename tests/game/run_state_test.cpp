// The run state: a fresh run from the tables, card models and the task record.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "examyear/net/TimeManager.h"
#include "run_world.h"

namespace {
struct RunTablesWorld : RulesWorld {
  RunTablesWorld() {
    Table<Data_Res>(R"({"Res_0001": {"count": 3}, "Res_0002": {"count": 1}, "Res_0003": {"count": -2}})");
    Table<Data_Buff>(R"({"B_tut": {"condition": "tutorial"}, "B_1": {"condition": "Tutorial"}, "B_2": {}})");
    Table<Data_Effect>(R"({"E_2": {}, "E_1": {}})");
    Table<Data_Task>(R"({"T_b": {}, "T_a": {}})");
  }
};
}  // namespace

TEST(RunState, ClearFillsAFreshRunFromTheTables) {
  RunTablesWorld w;
  GameStatus& s = w.Status();
  // Construction: empty, not a run yet.
  EXPECT_TRUE(s.pileResCards.empty());
  EXPECT_EQ(s.time_index, 0);
  EXPECT_FALSE(s.isRound);

  s.focusType = 3;
  s.profilePath = "profile_02";
  s.title_region = "P_11";
  s.items["pen"] = 2;
  s.attachedScore = 40;
  s.buffList = {"B_2"};
  s.graveResCards.emplace_back("Res_0001", Enum_CardType::ResCard);
  s.currentTask.checkRes = "Res_0002";
  engine::Log::Capture log;
  s.Clear(GameStatus::RunTables{GameData::GetData<Data_Res>(), GameData::GetData<Data_Buff>(),
                                GameData::GetData<Data_Effect>(), GameData::GetData<Data_Task>()},
          1700000000);

  const std::vector<CardModel> res = {{"Res_0001", Enum_CardType::ResCard},
                                      {"Res_0001", Enum_CardType::ResCard},
                                      {"Res_0001", Enum_CardType::ResCard},
                                      {"Res_0002", Enum_CardType::ResCard}};
  EXPECT_EQ(s.pileResCards, res);
  EXPECT_EQ(s.currentReses, (OrderedMap<std::string, int32_t>{{"Res_0001", 0}, {"Res_0002", 0}, {"Res_0003", 0}}));
  const std::vector<CardModel> buffs = {{"B_1", Enum_CardType::BuffCard}, {"B_2", Enum_CardType::BuffCard}};
  EXPECT_EQ(s.pileBuffCards, buffs);
  EXPECT_TRUE(log.Contains("pileBuffCards.Count= 2"));
  const std::vector<CardModel> effects = {{"E_2", Enum_CardType::EffectCard}, {"E_1", Enum_CardType::EffectCard}};
  EXPECT_EQ(s.pileEffectCards, effects);
  EXPECT_EQ(s.pileTasks, (std::vector<std::string>{"T_b", "T_a"}));
  EXPECT_TRUE(s.graveResCards.empty());
  EXPECT_TRUE(s.buffList.empty());
  EXPECT_TRUE(s.isRound);
  EXPECT_FALSE(s.isEnd);
  EXPECT_EQ(s.time_index, 1);
  EXPECT_EQ(s.currentModeID, "normal");
  EXPECT_EQ(s.attachedScore, 0);
  EXPECT_EQ(s.studentsCount, 250000);
  EXPECT_EQ(s.timestamp, 1700000000);
  // Untouched by Clear.
  EXPECT_EQ(s.focusType, 3);
  EXPECT_EQ(s.profilePath, "profile_02");
  EXPECT_EQ(s.title_region, "P_11");
  EXPECT_EQ(s.items.at("pen"), 2);
  EXPECT_EQ(s.currentTask.checkRes, "Res_0002");

  // A second Clear gives the same piles in the same order, and stamps the
  // run with the time service's world time (one clock for the whole game).
  auto piles = std::make_tuple(s.pileResCards, s.pileBuffCards, s.pileEffectCards);
  TimeManager::SetClock([]() -> int64_t { return 1234567890123; }, []() { return 0; });
  s.Clear();
  TimeManager::SetClock(nullptr, nullptr);
  EXPECT_EQ(piles, std::make_tuple(s.pileResCards, s.pileBuffCards, s.pileEffectCards));
  EXPECT_EQ(s.timestamp, 1234567890);
}

TEST(RunState, CardModelNullAndEquality) {
  EXPECT_TRUE(CardModel("", Enum_CardType::ResCard).IsNull());
  EXPECT_TRUE(CardModel("Res_0001", Enum_CardType::NullCard).IsNull());
  EXPECT_FALSE(CardModel("Res_0001", Enum_CardType::ResCard).IsNull());
  EXPECT_NE(CardModel("X", Enum_CardType::ResCard), CardModel("X", Enum_CardType::BuffCard));
  CardModel c("X", Enum_CardType::EffectCard);
  c.Clear();
  EXPECT_EQ(c, CardModel::Null());
}

TEST(RunState, TaskRecordCountsOnlyWhileATaskIsHeld) {
  ResTask t;
  EXPECT_EQ(t.checkValue, -1);
  EXPECT_FALSE(t.checkRes.has_value());
  t.taskID = "T_1";
  t.isGoing = true;
  t.checkRes = "Res_0002";
  t.checkValue = 3;
  t.OnResGoes("Res_0001", 5);
  EXPECT_EQ(t.checkValue, 3);
  t.OnResGoes("Res_0002", -2);
  EXPECT_EQ(t.checkValue, 5);
  t.OnResGoes("Res_0002", 5);
  EXPECT_TRUE(t.isDone);
  EXPECT_FALSE(t.isGoing);
  EXPECT_EQ(t.checkValue, 0);
  // Done and awaiting its award: a further gain keeps it done.
  t.OnResGoes("Res_0002", 1);
  EXPECT_TRUE(t.isDone);
  EXPECT_EQ(t.checkValue, -1);
  // After the award the record keeps checkRes; a gain before the next
  // choice must not mark the empty task done again.
  t.Clear();
  EXPECT_EQ(t.checkRes, "Res_0002");
  EXPECT_EQ(t.checkValue, -1);
  EXPECT_EQ(t.taskID, "");
  t.OnResGoes("Res_0002", 1);
  EXPECT_FALSE(t.isDone);
}
