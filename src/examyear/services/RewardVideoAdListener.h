#pragma once
// RewardVideoAdListener: receives the reports of one video load and passes
// them to its AdRewardVideo (`example`). Every report is logged with the ad
// log tag and the values it carries.
#include <string>

class AdRewardVideo;
class IAdProvider;

class RewardVideoAdListener {
 public:
  explicit RewardVideoAdListener(AdRewardVideo* example) : example(example) {}
  virtual ~RewardVideoAdListener() = default;

  // The load failed; the ready flag stays false, so the load wait goes on.
  virtual void OnError(int code, const std::string& message);
  // The video arrived (not yet cached): a notice to the player.
  virtual void OnRewardVideoAdLoad(IAdProvider* ad);
  // The video is cached: the ready flag is set, which ends the load wait.
  virtual void OnRewardVideoAdCached();

  AdRewardVideo* example;
};
