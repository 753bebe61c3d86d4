#pragma once
// GameData: the data service. Init registers the sixteen tables in their
// order, checks the content, registers the save file and creates an empty
// run state. The static accessors reach the root's registry.
#include <map>
#include <string>

#include "examyear/core/GameManager.h"
#include "examyear/core/Manager.h"
#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/data/Savefile.h"
#include "examyear/run/GameStatus.h"

class GameData : public Manager<GameData> {
 public:
  // Throws DataError naming the table and what is wrong (a load failure or
  // the content check's findings).
  void Init() override;
  // The same without the save file (worlds that must not touch one).
  void InitTables();

  // The tables in registration order.
  static void RegisterDatas(GameManager& root);
  static void RegisterSaves(GameManager& root);

  static GameStatus& Status() { return s()->m_gameStatus; }
  template <class T>
  static Datafile<T>& GetData() {
    return Root().FindData<T>();
  }
  // The record `id` of table T; throws DataError when it is missing.
  template <class T>
  static const T& GetData(std::string_view id) {
    return Root().FindData<T>().Get(id);
  }
  template <class T>
  static Savefile<T>& GetSave() {
    return Root().FindSave<T>();
  }
  template <class T>
  static bool Saving() {
    return GetSave<T>().Save();
  }
  static std::map<std::string, int>& Numbers() { return Root().Numbers; }
  static std::map<std::string, bool>& Toggles() { return Root().Toggles; }
  static std::map<std::string, std::string>& Texts() { return Root().Texts; }

 private:
  static GameManager& Root();
  GameStatus m_gameStatus;
};
