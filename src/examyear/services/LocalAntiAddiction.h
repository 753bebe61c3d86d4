#pragma once
// LocalAntiAddiction: the program's own anti-addiction provider, for builds
// without the platform's service. It uses no network, asks for no personal
// data and keeps none (not even the player id it is started with): every
// StartUp reports 500 (play allowed) REPORT_SECONDS of game time later, as a
// deferred call of the root. LeaveGame does nothing.
#include "examyear/services/AntiAddictionProvider.h"

class LocalAntiAddiction : public AntiAddictionProvider {
 public:
  static constexpr float REPORT_SECONDS = 0.5f;

  void Initialise(const AntiAddictionConfig& config, AntiAddictionHandler handler) override;
  void StartUp(const std::string& userId) override;
  void LeaveGame() override {}

 private:
  AntiAddictionHandler m_handler;
};
