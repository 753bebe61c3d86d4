#pragma once
// AdDirector: the rewarded-ad service. Paid actions hand their completion to
// RequestAdReward; it runs once, after the network verifies a reward, or at
// once in free-advert mode (isFreeAd of the run state the paid action
// belongs to, which the caller passes). The caller is never told of a
// failure: the completion simply does not run.
//
// A request (not free) starts three frame-driven sequences owned by the
// director, in this order:
// - load and show: load the normal unit's video, raise the no-touch cover and
//   open Overlay_Loading; wait (no limit) until the video is ready; close the
//   overlay, lower the cover, show the video, set temp_ad_got (also when the
//   show is refused);
// - reward: wait (no limit) until a reward is verified; clear the flag and
//   run the completion pending at that moment;
// - time-out: after 10 s of game time lower the cover, close the overlay and,
//   when no video was handed over in this request, tell the player to retry.
// The time-out ends neither of the others: a video ready later is still
// shown, a reward verified later still completes the action. A new request
// replaces the pending completion; the earlier sequences keep waiting.
//
// The director reaches the shell (cover, loading overlay, notices) through
// Shell hooks, bound to Project and OverlayDirector by default.
#include <functional>
#include <memory>
#include <string>

#include "examyear/core/Manager.h"
#include "examyear/services/AdRewardVideo.h"
#include "examyear/services/IAdProvider.h"

class GameStatus;

class AdDirector : public Manager<AdDirector> {
 public:
  static constexpr float TIME_OUT_SECONDS = 10;

  // [SECTION] The game's entries
  // Initialises the network with APP_ID; called once the start screen shows.
  void SetupAdSdk();
  // `status`: the caller's run state (only isFreeAd is read).
  void RequestAdReward(const GameStatus& status, std::function<void()> callback);
  // The same, and onNoReward runs (once, instead of the completion) when the
  // request ends without a reward: no video handed over by the time-out, or
  // the video refused, failed or closed with no reward verified (checked
  // NO_REWARD_GRACE seconds after it ended, as a network may verify just
  // after closing). For actions that must go on either way.
  void RequestAdReward(const GameStatus& status, std::function<void()> callback, std::function<void()> onNoReward);
  static constexpr float NO_REWARD_GRACE = 0.5f;
  // The network reports that the shown video has ended or could not show.
  void OnVideoEnded();
  bool GetReward() const { return isRewardCallback; }
  // Runs the pending completion, if any, and clears it.
  void DoRewardCallback();
  void LoadAdReward();
  void ShowAdReward();

  // [SECTION] Shell
  struct Shell {
    std::function<void(bool)> noTouch;                // Project::NoTouch
    std::function<void()> openLoading;                // OverlayDirector: open Overlay_Loading
    std::function<void()> closeLoading;               // OverlayDirector: close Overlay_Loading, keep it
    std::function<void(const std::string&)> notice;   // OverlayDirector::Log
  };
  // The binding to the game's shell.
  static Shell DefaultShell();
  void SetShell(Shell shell) { m_shell = std::move(shell); }
  // A short notice to the player (OverlayDirector::Log).
  void Notice(const std::string& text) const;

  // [SECTION] Provider
  // Makes the provider of every new director: the stand-in network unless
  // the setting "ad_provider" names another ("standin" is the only one
  // built in). Tests replace it.
  using ProviderFactory = std::function<std::unique_ptr<IAdProvider>(AdDirector&)>;
  static void SetProviderFactory(ProviderFactory factory);
  static std::unique_ptr<IAdProvider> MakeDefaultProvider(AdDirector& director);
  // Replaces the network (a fresh AdRewardVideo: flags cleared).
  void UseProvider(std::unique_ptr<IAdProvider> provider);

  std::unique_ptr<AdRewardVideo> adRewardVideo;
  bool isInitAdSdk = false;
  std::function<void()> callback;
  std::function<void()> noRewardCallback;
  bool temp_ad_got = false;
  bool isRewardCallback = false;

 protected:
  void Awake() override;

 private:
  void RewardRequestErrand();
  void RewardCallbackErrand();
  void RewardOutOfTime();
  void RunNoReward();
  Shell m_shell;
};
