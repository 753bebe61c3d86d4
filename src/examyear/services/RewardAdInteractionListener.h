#pragma once
// RewardAdInteractionListener: receives the reports of one shown video and
// passes them to its AdRewardVideo (`example`). Every report is logged with
// the ad log tag and the values it carries. The reward counts only through
// the second OnRewardVerify, by the verify flag of its reward information;
// a video closed, skipped, failed or never verified grants nothing.
#include <string>

#include "examyear/services/IAdProvider.h"

class AdRewardVideo;

class RewardAdInteractionListener {
 public:
  explicit RewardAdInteractionListener(AdRewardVideo* example) : example(example) {}
  virtual ~RewardAdInteractionListener() = default;

  virtual void OnViewRenderFail(int code, const std::string& message);
  // The advert is on screen: a notice, the ready flag cleared, and the
  // shown advert's revenue estimate, slot id and network logged.
  virtual void OnAdShow();
  virtual void OnAdVideoBarClick();
  virtual void OnAdClose();
  virtual void OnVideoComplete();
  // A notice with the code and message; no reward.
  virtual void OnVideoError(int errCode, const std::string& errMsg);
  virtual void OnRewardVerify(bool rewardVerify);
  // Logs every field; info.rewardVerify true marks the reward for delivery.
  virtual void OnRewardVerify(bool rewardVerify, const AdRewardInfo& info);
  virtual void OnSkippedVideo();
  virtual void OnWaterfallRitFillFail(const std::string& info);
  virtual void OnAdShowFailed(int errcode, const std::string& errorMsg);

  AdRewardVideo* example;
};
