#pragma once
// AntiAddictionProvider: the anti-addiction service (real-name verification,
// play-time limits) as the game uses it, the three operations of its SDK:
//   1. Initialise  the configuration and the one result handler;
//   2. StartUp     run the checks (and the service's own views) for a player
//                  id; the outcome is reported to the handler;
//   3. LeaveGame   the player has left the game.
// Result codes: 500 play allowed, 1030 the player may not play now, 1050
// the play-time limit is reached; others carry no meaning for the game.
//
// A provider reports on the main thread. The gate hands every report on
// from the frame loop, so a report made inside a call still reaches the game
// only after the call (AntiAddictionGate.h).
#include <functional>
#include <string>

struct AntiAddictionConfig {
  std::string clientId;            // 18 lower-case letters and digits, the game's id with the service
  bool useStoreLogin = false;      // the store's own login
  bool showSwitchAccount = false;  // an account-switch button
};

using AntiAddictionHandler = std::function<void(int code, const std::string& message)>;

class AntiAddictionProvider {
 public:
  virtual ~AntiAddictionProvider() = default;
  virtual void Initialise(const AntiAddictionConfig& config, AntiAddictionHandler handler) = 0;
  virtual void StartUp(const std::string& userId) = 0;
  virtual void LeaveGame() = 0;
};
