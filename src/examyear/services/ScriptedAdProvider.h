#pragma once
// ScriptedAdProvider: an ad network for tests. Nothing happens by itself:
// the test decides when a load succeeds or fails, whether a show is refused,
// how the video ends and whether the reward verifies, and advances the
// clock in between. Every call of the game is recorded.
//
//   auto* net = ...;              // handed to AdDirector::UseProvider
//   director->RequestAdReward(f);
//   net->FinishLoad();            // OnRewardVideoAdLoad + OnRewardVideoAdCached
//   h.Advance(1);                 // the director shows it
//   net->FinishVideo(true);       // complete, verified, closed
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "examyear/services/IAdProvider.h"

class ScriptedAdProvider : public IAdProvider {
 public:
  // [SECTION] IAdProvider
  void Init(const AdInitConfig& config) override;
  void LoadRewardVideo(const AdRewardSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) override;
  bool IsReady() const override { return m_ready && !refuseShow; }
  // Reports OnAdShow at once (unless refused or not ready: then OnAdShowFailed).
  void Show(std::shared_ptr<RewardAdInteractionListener> listener) override;
  AdShowInfo ShownInfo() const override { return shownInfo; }

  // [SECTION] Script: loads (the oldest pending load first)
  // False when no load is pending.
  bool FinishLoad();
  bool FailLoad(int code, const std::string& message);
  size_t PendingLoads() const { return m_loads.size(); }

  // [SECTION] Script: the video on show
  // Plays to the end: OnVideoComplete, OnRewardVerify(argVerify),
  // OnRewardVerify(argVerify, info with infoVerify), OnAdClose. False when
  // no video is on show.
  bool FinishVideo(bool infoVerify, bool argVerify = true);
  // Closed early: OnSkippedVideo, OnAdClose.
  bool SkipVideo();
  // A playing error: OnVideoError, OnAdClose.
  bool VideoError(int code, const std::string& message);
  bool Showing() const { return m_showing != nullptr; }

  // [SECTION] Record
  bool refuseShow = false;  // IsReady reports false even with a cached video
  AdShowInfo shownInfo{"12.5", "scripted_slot", "scripted"};
  std::vector<AdInitConfig> inits;
  std::vector<AdRewardSlot> loads;
  int shows = 0;

 private:
  std::deque<std::shared_ptr<RewardVideoAdListener>> m_loads;
  std::shared_ptr<RewardAdInteractionListener> m_showing;
  bool m_ready = false;
};
