#pragma once
// AntiAddictionGate: the play-permission gate, a component of the title
// screen. The permission is GameStatus::has_antiAddict of the run state the
// title hands to StartUp (the program's, GameData::Status()).
//
// For the title screen:
// - add the component to the title's view; its first activation in the
//   program initialises the service (config, the shared handler), once per
//   program however often the title opens;
// - on a start tap without permission: StartUp(status, user_id). Reports
//   write the permission into the state of the latest StartUp (which must
//   outlive the root: the program's state does). One verification is
//   pending at a time: a tap while one is pending is ignored (false), until
//   a report arrives or VERIFY_SECONDS of game time pass;
// - the four returns to the title call the static LeaveGame(), with or
//   without a gate on screen.
// Reports reach the handler from the frame loop (a deferred call of the
// root), never inside a call to the gate or the provider:
//   log "code: {0} error Message: {1}", then
//   500  has_antiAddict = true,  notice "实名认证成功，点击画面开始游戏"
//   1030 has_antiAddict = false, notice "用户当前无法进行游戏"
//   1050 has_antiAddict = false, notice "时长限制"
//   any other: logged only.
// A report before any StartUp only shows its notice.
// Notices go through OverlayDirector::Log.
//
// The provider is made at first use: LocalAntiAddiction unless the setting
// "anti_addiction_provider" names another ("local" is the only one built
// in); tests hand their own to UseProvider. The client id is the setting
// "anti_addiction_client_id".
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "examyear/run/GameStatus.h"
#include "examyear/services/AntiAddictionProvider.h"

class AntiAddictionGate : public engine::Component {
 public:
  static constexpr int CODE_SUCCESS = 500;
  static constexpr int CODE_NO_PLAY = 1030;
  static constexpr int CODE_TIME_LIMIT = 1050;
  static constexpr float VERIFY_SECONDS = 30;

  // The configuration from the settings, made with the component.
  AntiAddictionConfig config;
  // The one handler for every gate: posts the report to the frame loop.
  static const AntiAddictionHandler callback;

  // Initialises the service unless it was already in this program.
  void Initialise();
  // Starts a verification for userId whose outcome is written to status;
  // false (logged) when one is pending, the id is empty, or there is no root
  // to run it on.
  bool StartUp(GameStatus& status, const std::string& userId);
  static void LeaveGame();

  static bool Initialised();
  static bool Pending();
  // How a report is answered (the frame loop calls it for the handler).
  static void OnResult(int code, const std::string& message);
  // Replaces the provider and forgets the initialisation and any pending
  // verification (tests); null goes back to the default provider.
  static void UseProvider(std::unique_ptr<AntiAddictionProvider> provider);
  static AntiAddictionConfig MakeConfig();

 protected:
  void Awake() override;
  void OnEnable() override;
};
