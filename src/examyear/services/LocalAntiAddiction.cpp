/*
 * Answers each start with a delayed success report, provided a handler and the root exist.
 */
#include "examyear/services/LocalAntiAddiction.h"

#include "engine/log/Log.h"
#include "engine/time/Deferred.h"
#include "examyear/core/GameManager.h"

void LocalAntiAddiction::Initialise(const AntiAddictionConfig&, AntiAddictionHandler handler) {
  m_handler = std::move(handler);
}

void LocalAntiAddiction::StartUp(const std::string&) {
  GameManager* root = GameManager::s();
  if (!m_handler || !root) {
    engine::Log::Error("[LocalAntiAddiction.StartUp] started before Initialise or without a root; nothing is reported");
    return;
  }
  // The lambda holds its own copy of the handler, so the report does not need this object to live
  // on.
  engine::Deferred::After(root, REPORT_SECONDS, [handler = m_handler] { handler(500, "本地验证通过"); });
}
