#include "examyear/game/DefaultRun.h"

#include "examyear/game/Mission_Game.h"
#include "examyear/run/GameData.h"
#include "examyear/services/AdDirector.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/util/RandomUtil.h"

void StartDefaultRun() {
  GameStatus& status = GameData::Status();
  status.Clear();
  status.profilePath = "profile_01";
  const auto& names = GameData::GetData<Data_Surname>();
  const std::vector<DataText>& surnames = names.Get("Sur_0001").content;
  const std::vector<DataText>& given = names.Get("Sur_0003").content;
  status.playerName.clear();
  if (!surnames.empty()) status.playerName += RandomUtil::RandomList(surnames);
  if (!given.empty()) status.playerName += RandomUtil::RandomList(given);

  if (Mission_Game* game = MissionDirector::s()->Goto<Mission_Game>()) game->ResetGame();
  // The start screen sets the ad network up; without it every paid action
  // of the run would fail to load a video.
  AdDirector* ads = AdDirector::s();
  if (ads && !ads->isInitAdSdk) ads->SetupAdSdk();
}
