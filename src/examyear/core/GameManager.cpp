/*
 * Keeps the static root handle in step with the component's life, runs the start-up steps and
 * answers screen and blackboard questions.
 */
#include "examyear/core/GameManager.h"

#include "engine/log/Log.h"

void GameManager::Awake() { m_s = this; }

void GameManager::OnDestroy() {
  // A newer root may hold the handle by now; it must stay set.
  if (m_s.Get() == this) m_s.Reset();
}

bool GameManager::RunStartup(const std::vector<StartupStep>& steps) {
  m_startupError.clear();
  for (const StartupStep& step : steps) {
    // Calling an empty std::function would throw std::bad_function_call, which the DataError
    // handler does not catch.
    if (!step.run) continue;
    try {
      step.run(*this);
    } catch (const DataError& e) {
      m_startupError = e.what();
      engine::Log::Error("[GameManager.Start] start-up stopped at " + step.name + ": " + e.what());
      return false;
    }
  }
  return true;
}

engine::Vec2 GameManager::ScreenSize() const {
  if (engine::View* canvas = Canvas.Get()) return canvas->Size();
  return {0, 0};
}

float GameManager::CheckScreen(int width, int height, float authoredMatch) {
  if (height <= 0) return authoredMatch;
  // 1080 x 1920 gives 0.5625 and keeps the authored factor; 1080 x 2400 gives 0.45 and returns 0.
  double ratio = static_cast<double>(width) / static_cast<double>(height);
  if (ratio > 0.6) return 1.0f;
  if (ratio < 0.5) return 0.0f;
  return authoredMatch;
}

bool GameManager::MatchTexts(const std::vector<std::string>& keys, const std::vector<std::string>& values) const {
  if (keys.empty()) return true;
  // The mismatch is logged, then the comparison still runs.
  if (keys.size() != values.size()) engine::Log::Error("[Require Error] key/value 数量不匹配。");
  for (size_t i = 0; i < keys.size(); ++i) {
    auto it = Texts.find(keys[i]);
    // A values list shorter than keys cannot match the missing entries.
    if (it == Texts.end() || i >= values.size() || it->second != values[i]) return false;
  }
  return true;
}
