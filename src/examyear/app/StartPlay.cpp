/*
 * Falls through to the default run also when the director's Goto gives no tutorial, so a failed
 * switch still starts play.
 */
#include "examyear/app/StartPlay.h"

#include "examyear/data/SaveRecords.h"
#include "examyear/game/DefaultRun.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/tutorial/Mission_Tutorial.h"

void StartPlay() {
  if (!GameData::GetSave<Save_Status>().Data.record_tutorial && MissionDirector::s()->Goto<Mission_Tutorial>()) return;
  StartDefaultRun();
}
