#pragma once
// GameStatus: the whole in-memory state of one run; never saved. The data
// service owns one for the process and clears it in place for each run; the
// tutorial owns a second one. The rules (GameMethod, BuffScore,
// EffectRuleCommander, CardOperations) and the game table's views act on the
// state they are given, never on a state of their own choosing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/data/OrderedMap.h"
#include "examyear/run/CardModel.h"
#include "examyear/run/ResTask.h"

class GameStatus {
 public:
  // The tables a fresh run is dealt from.
  struct RunTables {
    const Datafile<Data_Res>& res;
    const Datafile<Data_Buff>& buff;
    const Datafile<Data_Effect>& effect;
    const Datafile<Data_Task>& task;
  };

  bool has_antiAddict = false;
  std::string title_region;
  int32_t title_timestamp = 0;
  // The student count the title screen shows (0 until it has shown one);
  // a run takes it over when it starts, as it does the region, so an answer
  // that arrives mid-run changes only the next run.
  int32_t title_studentsCount = 0;
  int32_t timestamp = 0;
  std::string region;
  int32_t focusType = 0;
  int32_t studentsCount = 0;
  std::string playerName;
  std::string profilePath;
  bool isRound = false;
  bool isEnd = false;
  std::string currentModeID;
  int32_t time_index = 0;
  // The exam score, 0 ... BuffScore::MAX_SCORE, and whether the uncapped
  // total passed MAX_SCORE. Written only by the score rule
  // (BuffScore::UpdateScore), after every change of resources, buffs or the
  // attached score; views show them.
  int32_t calScore = 0;
  bool isOverMax = false;
  int32_t attachedScore = 0;
  int32_t rankStar = 0;
  ResTask currentTask;
  int32_t finishTaskCount = 0;
  std::vector<std::string> pileTasks;
  OrderedMap<std::string, int32_t> currentReses;
  std::vector<CardModel> pileResCards;
  std::vector<CardModel> graveResCards;
  std::vector<CardModel> pileBuffCards;
  std::vector<CardModel> graveBuffCards;
  std::vector<CardModel> pileEffectCards;
  std::vector<CardModel> graveEffectCards;
  std::vector<std::string> buffList;
  std::map<std::string, int32_t> items;
  int32_t adCount = 0;
  bool isFreeAd = false;

  // Prepares a fresh run from the data service's tables at the current
  // world time.
  void Clear();
  // The same from the given tables and time (calScore 0, isOverMax false:
  // the score of the empty run). Leaves has_antiAddict,
  // title_region, title_timestamp, title_studentsCount, focusType, profilePath, currentTask,
  // items and isFreeAd as they are.
  void Clear(const RunTables& tables, int32_t worldTimeNow);

  static constexpr int32_t DEFAULT_STUDENTS_COUNT = 250000;

 private:
  void ResetTasks(const Datafile<Data_Task>& tasks);
  void ResetCurrent(const Datafile<Data_Res>& res);
  void ResetPileReses(const Datafile<Data_Res>& res);
  void ResetPileBuffCards(const Datafile<Data_Buff>& buffs);
  void ResetPileEffectCards(const Datafile<Data_Effect>& effects);
  void ResetGraves();
};
