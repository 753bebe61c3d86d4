#pragma once
// AdRewardVideo: one rewarded-video slot of the ad network. It loads the
// video of the normal unit, keeps the ready flag and shows the video when
// asked. It owns the provider (`rewardAd`), so the provider and the
// listeners it keeps never outlive the object they report to.
//
// Ready flag: false at start; true when the network reports the video
// cached; false again when a show is requested, when the advert shows and
// when it closes.
#include <memory>
#include <string>

#include "examyear/services/IAdProvider.h"

class AdDirector;

class AdRewardVideo {
 public:
  AdRewardVideo(AdDirector* director, std::unique_ptr<IAdProvider> provider);

  bool GetReady() const { return rewardVideoAdLoadSuccess; }
  // Loads the video of AdPositionID::REWARD_VIDEO_NORMAL.
  void LoadAdRewardNormal();
  // Starts a load for unitID with a new RewardVideoAdListener; getExpress is
  // not used.
  void LoadAdReward(const std::string& unitID, bool getExpress);
  // Shows the loaded video with a new RewardAdInteractionListener, or, when
  // the flag or the network says it is not ready, tells the player to load
  // first.
  void ShowRewardAd();

  AdDirector* Director() const { return m_director; }

  std::unique_ptr<IAdProvider> rewardAd;
  bool rewardVideoAdLoadSuccess = false;

  // The fixed values of every load request.
  static constexpr const char* REWARD_NAME = "金币";
  static constexpr int REWARD_AMOUNT = 3;

 private:
  AdDirector* m_director;
};
