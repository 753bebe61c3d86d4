/*
 * Queues the listener of each load and holds the one on show, and calls them synchronously from
 * inside the test's own call. One ready flag, not a count, stands for the cached video, so two
 * finished loads still allow a single show.
 */
#include "examyear/services/ScriptedAdProvider.h"

#include "examyear/services/RewardAdInteractionListener.h"
#include "examyear/services/RewardVideoAdListener.h"

void ScriptedAdProvider::Init(const AdInitConfig& config) { inits.push_back(config); }

void ScriptedAdProvider::LoadRewardVideo(const AdRewardSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
  loads.push_back(slot);
  m_loads.push_back(std::move(listener));
}

bool ScriptedAdProvider::FinishLoad() {
  if (m_loads.empty()) return false;
  auto listener = m_loads.front();
  // Taken off the queue before any report, so a load requested from inside a report waits its
  // turn.
  m_loads.pop_front();
  listener->OnRewardVideoAdLoad(this);
  m_ready = true;
  listener->OnRewardVideoAdCached();
  return true;
}

bool ScriptedAdProvider::FailLoad(int code, const std::string& message) {
  if (m_loads.empty()) return false;
  auto listener = m_loads.front();
  m_loads.pop_front();
  listener->OnError(code, message);
  return true;
}

void ScriptedAdProvider::Show(std::shared_ptr<RewardAdInteractionListener> listener) {
  // Refused shows count too: after one refusal the next video's trade id is "scripted-2".
  ++shows;
  if (!IsReady()) {
    listener->OnAdShowFailed(-1, "not ready");
    return;
  }
  m_ready = false;
  m_showing = std::move(listener);
  m_showing->OnAdShow();
}

bool ScriptedAdProvider::FinishVideo(bool infoVerify, bool argVerify) {
  if (!m_showing) return false;
  // Emptied before the reports, so Showing() is already false in them and a Show made from one is
  // kept.
  auto listener = std::move(m_showing);
  listener->OnVideoComplete();
  listener->OnRewardVerify(argVerify);
  AdRewardInfo info;
  info.rewardName = "金币";
  info.rewardAmount = 3;
  info.tradeId = "scripted-" + std::to_string(shows);
  info.rewardVerify = infoVerify;
  info.serverVerify = infoVerify;
  info.networkName = "scripted";
  listener->OnRewardVerify(argVerify, info);
  listener->OnAdClose();
  return true;
}

bool ScriptedAdProvider::SkipVideo() {
  if (!m_showing) return false;
  auto listener = std::move(m_showing);
  listener->OnSkippedVideo();
  listener->OnAdClose();
  return true;
}

bool ScriptedAdProvider::VideoError(int code, const std::string& message) {
  if (!m_showing) return false;
  auto listener = std::move(m_showing);
  listener->OnVideoError(code, message);
  listener->OnAdClose();
  return true;
}
