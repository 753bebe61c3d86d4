/*
 * Simulates a network with deferred calls of the owner: a load ends in an error or adds one to the
 * cached count, and Show spends one on a StandInAdVideo. From then on the video itself reports to
 * the listener; the provider keeps only a handle to it.
 */
#include "examyear/services/StandInAdProvider.h"

#include "engine/log/Log.h"
#include "engine/time/Deferred.h"
#include "examyear/data/Settings.h"
#include "examyear/services/RewardAdInteractionListener.h"
#include "examyear/services/RewardVideoAdListener.h"
#include "examyear/services/StandInAdVideo.h"

StandInAdProvider::StandInAdProvider(engine::Component* owner)
    : loadSeconds(float(Settings::GetNumber("ad_standin_load_seconds", DEFAULT_LOAD_SECONDS))),
      videoSeconds(float(Settings::GetNumber("ad_standin_video_seconds", DEFAULT_VIDEO_SECONDS))),
      m_owner(owner) {}

StandInAdProvider::~StandInAdProvider() {
  // The video's listener reports to the object that owns this provider.
  if (StandInAdVideo* video = m_video.Get()) {
    // Detached before the destruction, so that no report can reach the listener while its owner is
    // going away.
    video->Detach();
    engine::View::Destroy(video->GetView());
  }
}

void StandInAdProvider::Init(const AdInitConfig& config) {
  m_initialised = true;
  engine::Log::Info("[StandInAdProvider.Init] appId:" + config.appId + " appName:" + config.appName);
}

void StandInAdProvider::LoadRewardVideo(const AdRewardSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
  m_lastSlot = slot;
  if (!m_initialised || slot.unitId.empty()) {
    int code = m_initialised ? ERROR_NO_UNIT : ERROR_NOT_INITIALISED;
    const char* message = m_initialised ? "no unit id" : "the network is not initialised";
    // Even a failure known at once is deferred, so the listener is never called from inside
    // LoadRewardVideo.
    engine::Deferred::After(m_owner, 0, [listener, code, message] { listener->OnError(code, message); });
    return;
  }
  engine::Deferred::After(m_owner, loadSeconds, [this, listener] {
    listener->OnRewardVideoAdLoad(this);
    // Counted before the cached report, so IsReady can already be true when the listener hears of
    // it.
    ++m_cached;
    listener->OnRewardVideoAdCached();
  });
}

// A video on show blocks the next one even when more are cached.
bool StandInAdProvider::IsReady() const { return m_cached > 0 && !m_video; }

void StandInAdProvider::Show(std::shared_ptr<RewardAdInteractionListener> listener) {
  engine::View* top = m_owner && m_owner->GetView() ? m_owner->GetView()->Root() : nullptr;
  if (!IsReady() || !top) {
    listener->OnAdShowFailed(-1, IsReady() ? "no scene to show in" : "no video is ready");
    return;
  }
  --m_cached;
  m_shownUnit = m_lastSlot.unitId;
  AdRewardInfo reward;
  reward.rewardName = m_lastSlot.rewardName;
  reward.rewardAmount = m_lastSlot.rewardAmount;
  reward.tradeId = std::string(NETWORK_NAME) + "-" + std::to_string(++m_trades);
  reward.rewardVerify = true;
  reward.serverVerify = false;
  reward.networkName = NETWORK_NAME;
  m_video = StandInAdVideo::Build(top, videoSeconds, listener, reward);
  // Reported after m_video and m_shownUnit are set, so Video() and ShownInfo() already describe
  // this show.
  listener->OnAdShow();
}

AdShowInfo StandInAdProvider::ShownInfo() const { return {"0.00", m_shownUnit, NETWORK_NAME}; }
