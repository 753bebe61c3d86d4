/*
 * Records the calls and turns each scripted answer into deferred reports to the handler given
 * last.
 */
#include "examyear/services/ScriptedAntiAddiction.h"

#include "engine/time/Deferred.h"
#include "examyear/core/GameManager.h"

void ScriptedAntiAddiction::Initialise(const AntiAddictionConfig& config, AntiAddictionHandler handler) {
  inits.push_back(config);
  m_handler = std::move(handler);
}

void ScriptedAntiAddiction::StartUp(const std::string& userId) {
  startUps.push_back(userId);
  if (answers.empty()) return;
  Answer answer = std::move(answers.front());
  answers.pop_front();
  // The weak pointer expires with the provider, so a late reply finds nothing to lock. Replies are
  // copied into their calls because the answer is local.
  std::weak_ptr<ScriptedAntiAddiction*> self = m_self;
  for (const Reply& r : answer)
    engine::Deferred::After(GameManager::s(), r.afterSeconds, [self, r] {
      if (auto p = self.lock()) (*p)->Report(r.code, r.message);
    });
}

void ScriptedAntiAddiction::Report(int code, const std::string& message) {
  if (m_handler) m_handler(code, message);
}
