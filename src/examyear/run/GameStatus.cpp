/*
 * Resets a run state in place and deals its piles from the tables. The short Clear gathers the
 * registry's tables and the current world time, then hands over to the full one, which can also
 * run on tables the caller supplies. The piles are filled in table order and are not shuffled
 * here.
 */
#include "examyear/run/GameStatus.h"

#include "engine/log/Log.h"
#include "examyear/run/GameData.h"
#include "examyear/run/WorldTime.h"

void GameStatus::Clear() {
  Clear(RunTables{GameData::GetData<Data_Res>(), GameData::GetData<Data_Buff>(), GameData::GetData<Data_Effect>(),
                  GameData::GetData<Data_Task>()},
        WorldTime::Now());
}

void GameStatus::Clear(const RunTables& tables, int32_t worldTimeNow) {
  isRound = true;
  isEnd = false;
  timestamp = worldTimeNow;
  studentsCount = DEFAULT_STUDENTS_COUNT;
  region.clear();
  playerName.clear();
  calScore = 0;
  isOverMax = false;
  attachedScore = 0;
  rankStar = 0;
  // The first node counts as entered already. NextTimeNode adds one before its lookup, so the
  // first record it reads is "Tnode_0002".
  time_index = 1;
  adCount = 0;
  currentModeID = "normal";
  ResetTasks(tables.task);
  ResetCurrent(tables.res);
  ResetPileReses(tables.res);
  ResetPileBuffCards(tables.buff);
  ResetPileEffectCards(tables.effect);
  ResetGraves();
}

void GameStatus::ResetTasks(const Datafile<Data_Task>& tasks) {
  finishTaskCount = 0;
  pileTasks.clear();
  // The pile holds ids only; the task in progress is left alone.
  for (auto& [id, task] : tasks.Dict) pileTasks.push_back(id);
}

void GameStatus::ResetCurrent(const Datafile<Data_Res>& res) {
  currentReses.clear();
  // Each resource needs an entry, even at 0, because GameMethod::AddRes refuses ids that are not
  // in the map.
  for (auto& [id, r] : res.Dict) currentReses.insert_or_assign(id, 0);
  buffList.clear();
}

void GameStatus::ResetPileReses(const Datafile<Data_Res>& res) {
  pileResCards.clear();
  // One card is made per copy: a count of 3 gives three cards with the same id, and 0 or less
  // gives none.
  for (auto& [id, r] : res.Dict)
    for (int32_t i = 0; i < r.count; ++i) pileResCards.emplace_back(id, Enum_CardType::ResCard);
}

void GameStatus::ResetPileBuffCards(const Datafile<Data_Buff>& buffs) {
  pileBuffCards.clear();
  for (auto& [id, b] : buffs.Dict)
    if (b.condition != "tutorial") pileBuffCards.emplace_back(id, Enum_CardType::BuffCard);
  engine::Log::Info("pileBuffCards.Count= " + std::to_string(pileBuffCards.size()));
}

void GameStatus::ResetPileEffectCards(const Datafile<Data_Effect>& effects) {
  pileEffectCards.clear();
  for (auto& [id, e] : effects.Dict) pileEffectCards.emplace_back(id, Enum_CardType::EffectCard);
}

void GameStatus::ResetGraves() {
  graveResCards.clear();
  graveBuffCards.clear();
  graveEffectCards.clear();
}
