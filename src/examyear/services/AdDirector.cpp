/*
 * Carries a rewarded-advert request from the call to its completion, with input blocked while the
 * advert loads. A request stores its completion and starts three deferred errands side by side:
 * one waits for the advert and shows it, one waits for the reward and runs the completion, and one
 * acts when the time is up. They share temp_ad_got and the stored callbacks. Awake has to run
 * first, because it creates the adRewardVideo that requests use without a null test.
 */
#include "examyear/services/AdDirector.h"

#include "engine/log/Log.h"
#include "engine/time/Deferred.h"
#include "examyear/data/Settings.h"
#include "examyear/run/GameStatus.h"
#include "examyear/services/AdPositionID.h"
#include "examyear/services/StandInAdProvider.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/Overlay_Loading.h"
#include "examyear/shell/Project.h"

namespace {
// A function-local static is built on first use, so a factory can be set before any AdDirector
// exists. Awake reads it once; a factory set later does not change a director that is already
// awake.
AdDirector::ProviderFactory& Factory() {
  static AdDirector::ProviderFactory factory;
  return factory;
}
}  // namespace

void AdDirector::SetProviderFactory(ProviderFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IAdProvider> AdDirector::MakeDefaultProvider(AdDirector& director) {
  std::string name = Settings::GetString("ad_provider", "standin");
  if (name != "standin")
    engine::Log::Error("[AdDirector] unknown ad provider \"" + name + "\" in the settings; the stand-in network is used");
  return std::make_unique<StandInAdProvider>(&director);
}

// The shell: the project's no-touch cover, the loading overlay and the
// overlay notices.
AdDirector::Shell AdDirector::DefaultShell() {
  Shell shell;
  shell.noTouch = [](bool state) {
    if (Project* project = Project::s())
      project->SetNoTouch(state);
    else
      engine::Log::Error("[AdDirector] there is no project for the no-touch cover.");
  };
  shell.openLoading = [] { OverlayDirector::s()->Open<Overlay_Loading>(); };
  // Closed, not destroyed: the next request reuses it.
  shell.closeLoading = [] {
    // Existing may return null, in which case there is no overlay to close and nothing is done.
    if (OverlayDirector* director = OverlayDirector::Existing()) director->Close<Overlay_Loading>(false);
  };
  shell.notice = [](const std::string& text) { OverlayDirector::s()->Log(text); };
  return shell;
}

void AdDirector::Awake() {
  m_shell = DefaultShell();
  std::unique_ptr<IAdProvider> provider = Factory() ? Factory()(*this) : MakeDefaultProvider(*this);
  adRewardVideo = std::make_unique<AdRewardVideo>(this, std::move(provider));
}

void AdDirector::UseProvider(std::unique_ptr<IAdProvider> provider) {
  adRewardVideo = std::make_unique<AdRewardVideo>(this, std::move(provider));
  // The new provider has not been initialised, so the flag is cleared and the next request that
  // needs an advert runs SetupAdSdk again.
  isInitAdSdk = false;
}

void AdDirector::Notice(const std::string& text) const {
  if (m_shell.notice)
    m_shell.notice(text);
  else
    engine::Log::Info(text);
}

void AdDirector::SetupAdSdk() {
  AdInitConfig config;
  config.appId = AdPositionID::APP_ID();
  config.appName = AdPositionID::AppName();
  config.logging = true;
  adRewardVideo->rewardAd->Init(config);
  isInitAdSdk = true;
  engine::Log::Info(AdPositionID::LogTag() + "SetupAdSdk appId:" + config.appId + " initialised");
}

void AdDirector::RequestAdReward(const GameStatus& status, std::function<void()> cb,
                                 std::function<void()> onNoReward) {
  // The other overload clears noRewardCallback, so it has to run before the new one is stored. A
  // free run has already completed inside this call and stores none.
  RequestAdReward(status, std::move(cb));
  if (!status.isFreeAd) noRewardCallback = std::move(onNoReward);
}

void AdDirector::OnVideoEnded() {
  if (!noRewardCallback) return;
  // The reward may be confirmed a little after the video ends, hence the wait. If the reward
  // errand has run by then, isRewardCallback is false again, but DoRewardCallback has emptied
  // noRewardCallback and RunNoReward returns at its test.
  engine::Deferred::After(this, NO_REWARD_GRACE, [this] {
    if (!isRewardCallback) RunNoReward();
  });
}

void AdDirector::RunNoReward() {
  // Taken out and cleared before it runs, so it runs once and may itself start a new request
  // without losing that request's callbacks.
  std::function<void()> pending = std::move(noRewardCallback);
  noRewardCallback = nullptr;
  if (!pending) return;
  callback = nullptr;  // a reward verified later completes nothing
  pending();
}

void AdDirector::RequestAdReward(const GameStatus& status, std::function<void()> cb) {
  noRewardCallback = nullptr;
  if (status.isFreeAd) {
    // A free run completes at once, within the call, without touching the network, the cover or
    // the errands.
    if (cb) cb();
    return;
  }
  // A load through a network that was never initialised cannot succeed.
  if (!isInitAdSdk) {
    engine::Log::Warning(AdPositionID::LogTag() + "RequestAdReward before SetupAdSdk; initialising now");
    SetupAdSdk();
  }
  callback = std::move(cb);
  // Cleared before the errands start, since the timeout reads it to tell whether this request's
  // advert was shown.
  temp_ad_got = false;
  RewardRequestErrand();
  RewardCallbackErrand();
  RewardOutOfTime();
}

void AdDirector::DoRewardCallback() {
  // Taken out before it runs: a completion that starts another request keeps
  // that request's completion.
  std::function<void()> pending = std::move(callback);
  callback = nullptr;
  noRewardCallback = nullptr;
  if (pending) pending();
}

void AdDirector::LoadAdReward() { adRewardVideo->LoadAdRewardNormal(); }
void AdDirector::ShowAdReward() { adRewardVideo->ShowRewardAd(); }

void AdDirector::RewardRequestErrand() {
  adRewardVideo->LoadAdRewardNormal();
  // The cover and the loading overlay go up together; both the ready path and the timeout take
  // them down.
  if (m_shell.noTouch) m_shell.noTouch(true);
  if (m_shell.openLoading) m_shell.openLoading();
  engine::Deferred::When(
      this, [this] { return adRewardVideo->GetReady(); },
      [this] {
        // The overlay and the cover are removed before the advert is shown, so they do not lie
        // over it or block its controls.
        if (m_shell.closeLoading) m_shell.closeLoading();
        if (m_shell.noTouch) m_shell.noTouch(false);
        adRewardVideo->ShowRewardAd();
        temp_ad_got = true;
      });
}

void AdDirector::RewardCallbackErrand() {
  engine::Deferred::When(
      this, [this] { return GetReward(); },
      [this] {
        // Reset before the completion runs, so a request started from within it does not find the
        // old reward.
        isRewardCallback = false;
        DoRewardCallback();
      });
}

void AdDirector::RewardOutOfTime() {
  // The timer runs from the request and is not stopped when the advert appears. It lifts the cover
  // in both cases; temp_ad_got keeps the failure notice and the no-reward callback for requests
  // whose advert was not shown.
  engine::Deferred::After(this, TIME_OUT_SECONDS, [this] {
    if (m_shell.noTouch) m_shell.noTouch(false);
    if (m_shell.closeLoading) m_shell.closeLoading();
    if (!temp_ad_got) {
      Notice("获取广告失败，请重试");
      RunNoReward();
    }
  });
}
