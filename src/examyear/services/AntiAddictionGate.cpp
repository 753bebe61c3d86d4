/*
 * Turns the provider's verification reports into a permission flag on the player's run state. The
 * provider, the pending mark and the target state live in one program-wide Service, so they
 * outlast the gate components that use them. A start marks the service pending, arms a time-out
 * and calls the provider; its report passes through the shared handler and a deferred call to
 * OnResult, which ends the wait and writes the permission.
 */
#include "examyear/services/AntiAddictionGate.h"

#include "engine/log/Log.h"
#include "engine/time/Deferred.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/Settings.h"
#include "examyear/services/LocalAntiAddiction.h"
#include "examyear/shell/OverlayDirector.h"

namespace {

// The service is one per program, like the SDK behind it; the gates on the
// title screens come and go.
struct Service {
  std::unique_ptr<AntiAddictionProvider> provider;
  bool initialised = false;
  bool pending = false;
  GameStatus* status = nullptr;  // where reports write the permission
  uint64_t verification = 0;  // counts StartUps, so a late time-out frees only its own
};

Service& TheService() {
  static Service service;
  return service;
}

AntiAddictionProvider& Provider() {
  Service& s = TheService();
  if (!s.provider) {
    std::string name = Settings::GetString("anti_addiction_provider", "local");
    if (name != "local")
      engine::Log::Error("[AntiAddictionGate] unknown anti-addiction provider \"" + name +
                         "\" in the settings; the local one is used");
    // An unknown name is only logged; the local provider is built either way, so the reference
    // returned here is never null.
    s.provider = std::make_unique<LocalAntiAddiction>();
  }
  return *s.provider;
}

bool ValidClientId(const std::string& id) {
  if (id.size() != 18) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void Notice(const std::string& text) { OverlayDirector::s()->Log(text); }

}  // namespace

// Captures code and message by value, because the deferred call runs after the provider's own
// arguments may be gone.
const AntiAddictionHandler AntiAddictionGate::callback = [](int code, const std::string& message) {
  GameManager* root = GameManager::s();
  if (!root) {
    engine::Log::Error("[AntiAddictionGate] a report (code " + std::to_string(code) + ") came with no root to handle it");
    return;
  }
  engine::Deferred::After(root, 0, [code, message] { OnResult(code, message); });
};

AntiAddictionConfig AntiAddictionGate::MakeConfig() {
  AntiAddictionConfig c;
  c.clientId = Settings::GetString("anti_addiction_client_id", "");
  if (!ValidClientId(c.clientId))
    engine::Log::Error("[AntiAddictionGate] the setting anti_addiction_client_id \"" + c.clientId +
                       "\" is not 18 lower-case letters and digits");
  c.useStoreLogin = false;
  c.showSwitchAccount = false;
  return c;
}

void AntiAddictionGate::Awake() { config = MakeConfig(); }

// May run at every activation; the flag in Service makes the repeats return at once.
void AntiAddictionGate::OnEnable() { Initialise(); }

void AntiAddictionGate::Initialise() {
  Service& s = TheService();
  if (s.initialised) return;
  s.initialised = true;
  Provider().Initialise(config, callback);
  engine::Log::Info("[AntiAddictionGate.Initialise] clientId:" + config.clientId);
}

bool AntiAddictionGate::StartUp(GameStatus& status, const std::string& userId) {
  Service& s = TheService();
  if (s.pending) {
    engine::Log::Warning("[AntiAddictionGate.StartUp] a verification is pending; the tap is ignored");
    return false;
  }
  // The time-out is posted on the root, so a missing one is refused here, before any shared state
  // changes, and the next tap starts afresh.
  GameManager* root = GameManager::s();
  if (userId.empty() || !root) {
    engine::Log::Error(userId.empty() ? "[AntiAddictionGate.StartUp] no user id" : "[AntiAddictionGate.StartUp] no root");
    return false;
  }
  // Does nothing when the service is already set up, but after UseProvider has cleared the flag it
  // hands the new provider its handler before the start.
  Initialise();
  s.status = &status;
  s.pending = true;
  uint64_t mine = ++s.verification;
  engine::Deferred::After(root, VERIFY_SECONDS, [mine] {
    Service& s = TheService();
    // Suppose start 1 is answered after 1 s and start 2 comes at 10 s. At 30 s the first timer
    // finds verification 2, not its own 1, and returns, so start 2 keeps its full wait until 40 s.
    if (!s.pending || s.verification != mine) return;
    s.pending = false;
    engine::Log::Warning("[AntiAddictionGate.StartUp] no report within " + std::to_string(int(VERIFY_SECONDS)) +
                         " s; a new start may be tried");
  });
  // Called last, with the state, the mark and the timer already in place for whatever it reports.
  Provider().StartUp(userId);
  return true;
}

void AntiAddictionGate::LeaveGame() {
  Provider().LeaveGame();
  engine::Log::Info("[AntiAddictionGate.LeaveGame]");
}

bool AntiAddictionGate::Initialised() { return TheService().initialised; }
bool AntiAddictionGate::Pending() { return TheService().pending; }

void AntiAddictionGate::OnResult(int code, const std::string& message) {
  engine::Log::Info("code: " + std::to_string(code) + " error Message: " + message);
  Service& s = TheService();
  // Cleared for every code, even one the switch ignores, so an unknown result leaves the
  // permission as it was but lets the player start again.
  s.pending = false;
  auto permit = [&s](bool allowed) {
    if (s.status) s.status->has_antiAddict = allowed;
  };
  switch (code) {
    case CODE_SUCCESS:
      permit(true);
      Notice("实名认证成功，点击画面开始游戏");
      break;
    case CODE_NO_PLAY:
      permit(false);
      Notice("用户当前无法进行游戏");
      break;
    case CODE_TIME_LIMIT:
      permit(false);
      Notice("时长限制");
      break;
    default:
      break;
  }
}

// Dropping the status pointer keeps a report from the new provider from writing into the earlier
// player's state before the next StartUp.
void AntiAddictionGate::UseProvider(std::unique_ptr<AntiAddictionProvider> provider) {
  Service& s = TheService();
  s.provider = std::move(provider);
  s.initialised = false;
  s.pending = false;
  s.status = nullptr;
  ++s.verification;
}
