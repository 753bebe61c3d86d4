#pragma once
// StandInAdProvider: the built-in ad network of the program. It behaves like
// a rewarded-video network seen from the game:
// - Init records the application id; a load before Init, or for an empty
//   unit id, fails (OnError) on the next frame;
// - a load succeeds after LoadSeconds of game time (OnRewardVideoAdLoad,
//   then OnRewardVideoAdCached);
// - Show puts a full-screen stand-in video on top of everything (the last
//   child of the scene's top view): a short looping promo of the game made
//   of its own art, a countdown of VideoSeconds and a close button. Watched
//   to the end it reports OnVideoComplete and a verified reward; closed
//   before the end it reports OnSkippedVideo; either way OnAdClose when it
//   goes. The reward reaches the game only through the listener.
// Timed work runs as deferred calls of the owner (the ad service), so it
// stops with it. The settings "ad_standin_load_seconds" and
// "ad_standin_video_seconds" override the defaults.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "examyear/services/IAdProvider.h"

#include "examyear/services/StandInAdVideo.h"

class StandInAdProvider : public IAdProvider {
 public:
  static constexpr float DEFAULT_LOAD_SECONDS = 0.8f;
  static constexpr float DEFAULT_VIDEO_SECONDS = 15;
  static constexpr int ERROR_NOT_INITIALISED = 40001;
  static constexpr int ERROR_NO_UNIT = 40002;
  static constexpr const char* NETWORK_NAME = "standin";

  explicit StandInAdProvider(engine::Component* owner);
  ~StandInAdProvider() override;

  void Init(const AdInitConfig& config) override;
  void LoadRewardVideo(const AdRewardSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) override;
  bool IsReady() const override;
  void Show(std::shared_ptr<RewardAdInteractionListener> listener) override;
  AdShowInfo ShownInfo() const override;

  float loadSeconds;
  float videoSeconds;

  // The video on show, or null.
  StandInAdVideo* Video() const { return m_video.Get(); }

 private:
  engine::Component* m_owner;
  bool m_initialised = false;
  int m_cached = 0;  // loaded videos waiting to be shown
  std::string m_shownUnit;
  AdRewardSlot m_lastSlot;
  engine::Handle<StandInAdVideo> m_video;
  int m_trades = 0;
};
