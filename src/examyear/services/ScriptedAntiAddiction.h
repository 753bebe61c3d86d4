#pragma once
// ScriptedAntiAddiction: an anti-addiction provider for tests. It records
// every call; each StartUp plays the next scripted answer: reports of given
// codes at given game times after the call (deferred calls of the root), or
// nothing when the script has run out or the answer is empty ("never").
//
//   auto p = std::make_unique<ScriptedAntiAddiction>();
//   p->answers.push_back({{1.0f, 1030, "no"}});   // first StartUp: 1030 after 1 s
//   p->answers.push_back({});                     // second: never answers
//   p->Report(500, "ok");                         // a report at any moment
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "examyear/services/AntiAddictionProvider.h"

class ScriptedAntiAddiction : public AntiAddictionProvider {
 public:
  struct Reply {
    float afterSeconds = 0;
    int code = 0;
    std::string message;
  };
  using Answer = std::vector<Reply>;

  void Initialise(const AntiAddictionConfig& config, AntiAddictionHandler handler) override;
  void StartUp(const std::string& userId) override;
  void LeaveGame() override { ++leaves; }

  // Calls the handler now, from wherever the test stands.
  void Report(int code, const std::string& message);

  std::deque<Answer> answers;
  std::vector<AntiAddictionConfig> inits;
  std::vector<std::string> startUps;
  int leaves = 0;

 private:
  AntiAddictionHandler m_handler;
  // Scheduled replies of a provider that is gone do nothing.
  std::shared_ptr<ScriptedAntiAddiction*> m_self = std::make_shared<ScriptedAntiAddiction*>(this);
};
