#pragma once
// IAdProvider: the rewarded-video ad network as the game uses it, the five
// operations of its SDK:
//   1. Init        initialise with the application id, name and a user
//                  configuration (only logging);
//   2. LoadRewardVideo  load a video for a slot; reports to the load listener;
//   3. IsReady     a loaded video is cached and may be shown;
//   4. Show        show it; reports to the interaction listener;
//   5. ShownInfo   three facts of the shown advert, for the log.
// Reports reach the listeners on the main thread, from the frame loop or
// from within a call: a provider whose SDK reports on another thread posts
// them to the frame loop first. A provider keeps the listeners it is given
// for as long as it may still report to them; the provider is owned by the
// AdRewardVideo they report to, so it never outlives their target.
#include <memory>
#include <string>

class RewardVideoAdListener;
class RewardAdInteractionListener;

struct AdInitConfig {
  std::string appId;
  std::string appName;
  bool logging = true;  // the user configuration's only setting
};

// The load request of one rewarded video.
struct AdRewardSlot {
  std::string unitId;
  std::string rewardName;
  int rewardAmount = 0;
  std::string userId;
  std::string scenarioId;
  std::string customData;  // JSON text, the same for the mediated networks that take it
};

// What the network reports with a reward.
struct AdRewardInfo {
  std::string rewardName;
  int rewardAmount = 0;
  std::string tradeId;
  bool rewardVerify = false;  // the one fact that grants the reward
  bool serverVerify = false;
  std::string networkName;
  std::string reason;
  int errorCode = 0;
  std::string errorMsg;
  int rewardType = 0;
  float rewardPropose = 0;
};

// The shown advert, as the network describes it.
struct AdShowInfo {
  std::string preEcpm;  // pre-estimated revenue per thousand
  std::string slotId;   // the network's own slot id
  std::string networkName;
};

class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual void Init(const AdInitConfig& config) = 0;
  virtual void LoadRewardVideo(const AdRewardSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) = 0;
  virtual bool IsReady() const = 0;
  virtual void Show(std::shared_ptr<RewardAdInteractionListener> listener) = 0;
  virtual AdShowInfo ShownInfo() const = 0;
};
