/*
 * Fills the root's registry with tables and the save file, and prepares the run state. The
 * registry is reached through Root, so the GameManager must exist before Init or a table accessor
 * is called.
 */
#include "examyear/run/GameData.h"

#include <stdexcept>

#include "examyear/run/ContentCheck.h"

GameManager& GameData::Root() {
  GameManager* root = GameManager::s();
  if (!root) throw std::logic_error("[GameData] there is no root (GameManager)");
  return *root;
}

void GameData::RegisterDatas(GameManager& root) {
  root.Register_Data<Audio_BGM>();
  root.Register_Data<Audio_SE>();
  root.Register_Data<Data_Vocab>();
  root.Register_Data<Data_Surname>();
  root.Register_Data<Data_Profile>();
  root.Register_Data<Data_Province>();
  root.Register_Data<Data_Request>();
  root.Register_Data<Data_Mode>();
  root.Register_Data<Data_Res>();
  root.Register_Data<Data_TimeNode>();
  root.Register_Data<Data_TimeLine>();
  root.Register_Data<Data_Buff>();
  root.Register_Data<Data_Effect>();
  root.Register_Data<Data_Task>();
  root.Register_Data<Data_Rank>();
  root.Register_Data<UnivCfg_Univ>();
}

void GameData::RegisterSaves(GameManager& root) { root.Register_Save<Save_Status>(); }

void GameData::Init() {
  // Tables come first: a failed load or content check throws here, before the save file is
  // registered.
  InitTables();
  RegisterSaves(Root());
}

void GameData::InitTables() {
  GameManager& root = Root();
  RegisterDatas(root);
  ContentCheck::Report report = ContentCheck::Check(ContentCheck::Tables::FromRegistry(root));
  if (!report.Ok()) throw DataError("the content check failed:\n" + report.ToText());
  // Reached only when the content check passed. The state is empty here; GameStatus::Clear deals a
  // run into it.
  m_gameStatus = GameStatus{};
}
