/*
 * Turns the reports of one load into log lines and, at the cached report alone, into the ready
 * flag of the AdRewardVideo. That pointer is used unchecked, so its object must outlive the load.
 */
#include "examyear/services/RewardVideoAdListener.h"

#include "engine/log/Log.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AdPositionID.h"
#include "examyear/services/AdRewardVideo.h"

void RewardVideoAdListener::OnError(int code, const std::string& message) {
  engine::Log::Error(AdPositionID::LogTag() + "OnError code:" + std::to_string(code) + ",message:" + message);
}

void RewardVideoAdListener::OnRewardVideoAdLoad(IAdProvider* /*ad*/) {
  engine::Log::Info(AdPositionID::LogTag() + "OnRewardVideoAdLoad");
  engine::Log::Info(AdPositionID::LogTag() + "载入广告");
}

void RewardVideoAdListener::OnRewardVideoAdCached() {
  engine::Log::Info(AdPositionID::LogTag() + "OnRewardVideoAdCached");
  example->rewardVideoAdLoadSuccess = true;
}
