#include "examyear/core/GameManager.h"

#include "engine/log/Log.h"
#include "examyear/run/GameData.h"
#include "examyear/data/DataManager.h"

namespace {
bool g_runStartup = true;
}

GameManager::StartupSteps& GameManager::Startup() {
  static StartupSteps steps;
  return steps;
}

void GameManager::SetRunStartup(bool run) { g_runStartup = run; }

void GameManager::Awake() {
  m_s = this;
  if (g_runStartup) RunStartup();
}

void GameManager::OnDestroy() {
  if (m_s.Get() == this) m_s.Reset();
}

void GameManager::RunStartup() {
  StartupSteps& steps = Startup();
  if (steps.loadProject) steps.loadProject(*this);
  DataManager::CheckSavefileDir();
  try {
    GameData::s()->Init();
  } catch (const DataError& e) {
    m_startupError = e.what();
    engine::Log::Error(std::string("[GameManager.Start] start-up stopped: ") + e.what());
    return;
  }
  if (steps.initAudio) steps.initAudio();
  if (steps.openFirstScreen) steps.openFirstScreen();
}

engine::Vec2 GameManager::ScreenSize() const {
  if (engine::View* canvas = Canvas.Get()) return canvas->Size();
  return {0, 0};
}

float GameManager::CheckScreen(int width, int height, float authoredMatch) {
  if (height <= 0) return authoredMatch;
  double ratio = static_cast<double>(width) / static_cast<double>(height);
  if (ratio > 0.6) return 1.0f;
  if (ratio < 0.5) return 0.0f;
  return authoredMatch;
}

bool GameManager::MatchTexts(const std::vector<std::string>& keys, const std::vector<std::string>& values) const {
  if (keys.empty()) return true;
  if (keys.size() != values.size()) engine::Log::Error("[Require Error] key/value 数量不匹配。");
  for (size_t i = 0; i < keys.size(); ++i) {
    auto it = Texts.find(keys[i]);
    // A values list shorter than keys cannot match the missing entries.
    if (it == Texts.end() || i >= values.size() || it->second != values[i]) return false;
  }
  return true;
}
