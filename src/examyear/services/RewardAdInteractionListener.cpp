/*
 * Receives the network's reports on a shown video, logs each one and passes on the few that matter
 * to the request. A verified reward raises the director's reward flag, while a close, a play error
 * or a failed show tells the director that the video has ended. Reward and ending are separate
 * signals: nothing here runs the paid action itself.
 */
#include "examyear/services/RewardAdInteractionListener.h"

#include "engine/log/Log.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AdPositionID.h"
#include "examyear/services/AdRewardVideo.h"

namespace {
void Info(const std::string& text) { engine::Log::Info(AdPositionID::LogTag() + text); }
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void RewardAdInteractionListener::OnViewRenderFail(int code, const std::string& message) {
  Info("OnViewRenderFail code:" + std::to_string(code) + ",message:" + message);
}

void RewardAdInteractionListener::OnAdShow() {
  Info("OnAdShow");
  Info("显示广告");
  // The cached video is used up once it shows, so another show needs a new load.
  example->rewardVideoAdLoadSuccess = false;
  AdShowInfo shown = example->rewardAd->ShownInfo();
  Info("OnAdShow preEcpm:" + shown.preEcpm + ",slotId:" + shown.slotId + ",network:" + shown.networkName);
}

void RewardAdInteractionListener::OnAdVideoBarClick() { Info("OnAdVideoBarClick"); }

void RewardAdInteractionListener::OnAdClose() {
  Info("OnAdClose");
  example->rewardVideoAdLoadSuccess = false;
  example->Director()->OnVideoEnded();
}

void RewardAdInteractionListener::OnVideoComplete() { Info("OnVideoComplete"); }

// The player gets a notice here, unlike in OnAdShowFailed. A provider that reports an error and
// then a close reaches OnVideoEnded twice.
void RewardAdInteractionListener::OnVideoError(int errCode, const std::string& errMsg) {
  Info("OnVideoError errCode:" + std::to_string(errCode) + ",errMsg:" + errMsg);
  engine::Log::Info(AdPositionID::LogTagSpaced() + "play error code:" + std::to_string(errCode) + ",errMsg:" + errMsg);
  example->Director()->Notice("广告播放失败，请稍后再试");
  example->Director()->OnVideoEnded();
}

// This overload only logs; the reward is granted by the one that carries an AdRewardInfo.
void RewardAdInteractionListener::OnRewardVerify(bool rewardVerify) {
  Info("OnRewardVerify rewardVerify:" + Flag(rewardVerify));
}

void RewardAdInteractionListener::OnRewardVerify(bool rewardVerify, const AdRewardInfo& info) {
  Info("OnRewardVerify rewardVerify:" + Flag(rewardVerify) + ",rewardName:" + info.rewardName +
       ",rewardAmount:" + std::to_string(info.rewardAmount) + ",tradeId:" + info.tradeId +
       ",verify:" + Flag(info.rewardVerify) + ",serverVerify:" + Flag(info.serverVerify) +
       ",network:" + info.networkName + ",reason:" + info.reason + ",errorCode:" + std::to_string(info.errorCode) +
       ",errorMsg:" + info.errorMsg + ",rewardType:" + std::to_string(info.rewardType) +
       ",rewardPropose:" + std::to_string(info.rewardPropose));
  // The info's own field decides, not the parameter: rewardVerify true with info.rewardVerify
  // false is logged but grants nothing. A false report leaves a flag already raised untouched.
  if (info.rewardVerify) example->Director()->isRewardCallback = true;
}

void RewardAdInteractionListener::OnSkippedVideo() { Info("OnSkippedVideo"); }

void RewardAdInteractionListener::OnWaterfallRitFillFail(const std::string& info) {
  Info("OnWaterfallRitFillFail info:" + info);
}

void RewardAdInteractionListener::OnAdShowFailed(int errcode, const std::string& errorMsg) {
  Info("OnAdShowFailed errcode:" + std::to_string(errcode) + ",errorMsg:" + errorMsg);
  example->Director()->OnVideoEnded();
}
