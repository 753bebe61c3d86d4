/*
 * Passes the load and show of one rewarded video to the provider it owns, gating the show on a
 * ready flag. Each load or show gets a new listener holding this object, through which the
 * provider's reports come back. A load must have been reported cached before a show can go
 * through.
 */
#include "examyear/services/AdRewardVideo.h"

#include "engine/log/Log.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AdPositionID.h"
#include "examyear/services/RewardAdInteractionListener.h"
#include "examyear/services/RewardVideoAdListener.h"

AdRewardVideo::AdRewardVideo(AdDirector* director, std::unique_ptr<IAdProvider> provider)
    : rewardAd(std::move(provider)), m_director(director) {}

void AdRewardVideo::LoadAdRewardNormal() {
  std::string unit = AdPositionID::REWARD_VIDEO_NORMAL();
  engine::Log::Info(AdPositionID::LogTag() + "LoadAdRewardNormal unitID:" + unit);
  LoadAdReward(unit, false);
}

void AdRewardVideo::LoadAdReward(const std::string& unitID, bool /*getExpress*/) {
  AdRewardSlot slot;
  slot.unitId = unitID;
  slot.rewardName = REWARD_NAME;
  slot.rewardAmount = REWARD_AMOUNT;
  slot.userId = AdPositionID::UserId();
  slot.scenarioId = AdPositionID::ScenarioId();
  slot.customData = AdPositionID::CustomData();
  rewardAd->LoadRewardVideo(slot, std::make_shared<RewardVideoAdListener>(this));
}

void AdRewardVideo::ShowRewardAd() {
  // Both must agree, the flag and the network's own cache. A refusal still calls OnVideoEnded, so
  // the director learns that no video will play.
  if (!rewardVideoAdLoadSuccess || !rewardAd->IsReady()) {
    engine::Log::Warning(AdPositionID::LogTag() + "ShowRewardAd: the video is not loaded or not ready");
    m_director->Notice("广告还没准备好，请稍后再试");
    m_director->OnVideoEnded();
    return;
  }
  // Cleared before the show: a network that reports at once must not see a
  // stale ready flag.
  rewardVideoAdLoadSuccess = false;
  rewardAd->Show(std::make_shared<RewardAdInteractionListener>(this));
}
