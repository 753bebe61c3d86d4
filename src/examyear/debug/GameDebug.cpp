/*
 * Draws the console's pages and carries out the edits behind their buttons. Register ties page
 * functions to keys; the console runs the selected one in a drawing pass, and a press calls its
 * edit from within that pass. Pages and edits fetch the run state afresh through Live instead of
 * keeping a pointer between passes. Score, resource and flag edits end by refreshing the current
 * screen, while TimePass hands the work to the mode view.
 */
#include "examyear/debug/GameDebug.h"

#include "engine/log/Log.h"
#include "examyear/core/GameManager.h"
#include "examyear/debug/DOG.h"
#include "examyear/game/Controller_Game.h"
#include "examyear/game/Mission_Game.h"
#include "examyear/modes/ModeBase.h"
#include "examyear/modes/ModeEnd.h"
#include "examyear/modes/Panel_Mode.h"
#include "examyear/run/GameData.h"
#include "examyear/run/GameMethod.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/Project.h"

namespace {

constexpr const char* kBack = "返回";

// The program's run state, or null before the data service exists.
GameStatus* Live() {
  // Status() is reached only once GameManager exists; until then pages show false and 0, and edits
  // do nothing.
  if (!GameManager::s()) return nullptr;
  return &GameData::Status();
}

void Refresh() { MissionDirector::RefreshCurrent(); }

void Back() {
  DOG::Button(kBack, [] { DOG::Selected(""); });
}

}  // namespace

void GameDebug::Register() {
  // The keys have to match the names in MainPage's loop, and "" is where Back returns. A new page
  // needs an entry in both places.
  DOG::AddMenu("", &MainPage);
  DOG::AddMenu("Timeline", &TimelinePage);
  DOG::AddMenu("Res", &ResPage);
  DOG::AddMenu("Mode", &ModePage);
  DOG::AddMenu("Score", &ScorePage);
}

std::string GameDebug::Texts() {
  // Only the set of characters counts, as the string feeds the font's glyph ranges; order and
  // repeats do not matter. Chinese characters of a new label belong here too, or the font is built
  // without them.
  return "关闭免广告=实名=当前资源种类= # Timeline# Res# Mode# Score返回分数 + 分数 - Time Pass TrueFalse";
}

void GameDebug::MainPage() {
  GameStatus* status = Live();
  DOG::Button("关闭", [] { DOG::IsDebug(false); });
  DOG::Button("免广告=" + DOG::Text(status && status->isFreeAd), &ToggleFreeAd);
  DOG::Button("实名=" + DOG::Text(status && status->has_antiAddict), &ToggleAntiAddict);
  DOG::Label("当前资源种类= ", status ? static_cast<int>(status->currentReses.size()) : 0);
  for (const char* page : {"Timeline", "Res", "Mode", "Score"})
    DOG::Button(std::string("# ") + page, [key = std::string(page)] { DOG::Selected(key); });
}

void GameDebug::ScorePage() {
  Back();
  for (int step : {1, 10, 100}) DOG::Button("分数 + " + std::to_string(step), [step] { AddScore(step); });
  for (int step : {1, 10, 100}) DOG::Button("分数 - " + std::to_string(step), [step] { AddScore(-step); });
}

void GameDebug::TimelinePage() {
  Back();
  DOG::Button("Time Pass", [] { TimePass(); });
}

void GameDebug::ModePage() { Back(); }

void GameDebug::ResPage() {
  Back();
  GameStatus* status = Live();
  if (!status) return;
  // Every resource of the table the run holds, in the table's order.
  for (const auto& [id, res] : GameData::GetData<Data_Res>().Dict) {
    // A press runs its edit inside this loop. The loop walks the table, not the held resources
    // being edited, and looks each id up anew.
    if (!status->currentReses.find(id)) continue;
    const std::string key(id);
    DOG::Button(key + " +1", [key] { AddRes(key, 1); });
    DOG::Button(key + " +10", [key] { AddRes(key, 10); });
    DOG::Button(key + " -1", [key] { AddRes(key, -1); });
    DOG::Button(key + " -10", [key] { AddRes(key, -10); });
  }
}

void GameDebug::AddScore(int score) {
  GameStatus* status = Live();
  if (!status) return;
  GameMethod::AddScore(*status, score, false);
  Refresh();
}

void GameDebug::AddRes(const std::string& res_id, int count) {
  GameStatus* status = Live();
  if (!status) return;
  // Checked again here because the edit can also be called without the page, with an id the run
  // does not hold.
  if (!status->currentReses.find(res_id)) {
    engine::Log::Warning("[GameDebug.AddRes] the run holds no " + res_id + "; nothing changes.");
    return;
  }
  GameMethod::AddRes(*status, res_id, count, false);
  Refresh();
}

void GameDebug::ToggleFreeAd() {
  if (GameStatus* status = Live()) {
    status->isFreeAd = !status->isFreeAd;
    Refresh();
  }
}

void GameDebug::ToggleAntiAddict() {
  if (GameStatus* status = Live()) {
    status->has_antiAddict = !status->has_antiAddict;
    Refresh();
  }
}

bool GameDebug::TimePass() {
  auto refuse = [](const std::string& why) {
    engine::Log::Warning("[GameDebug.TimePass] " + why + "; the node stays.");
    return false;
  };
  // The checks build on each other: a state before isEnd, a controller before its panel, a mode
  // before NodeEnding. Reordering them could dereference a null.
  GameStatus* status = Live();
  Mission_Game* game = nullptr;
  if (!status || !MissionDirector::TryGetCurrent(game)) return refuse("not on the game screen");
  if (status->isEnd) return refuse("the run has ended");
  Controller_Game* con = game->Con();
  Panel_Mode* panel = con ? dynamic_cast<Panel_Mode*>(con->PanelMode()) : nullptr;
  // The screen must be playing the very state the program holds; one playing a state of its own is
  // refused.
  if (!con || con->Status() != status || !panel) return refuse("the game screen plays no run");
  ModeBase* mode = panel->GetMode(status->currentModeID);
  if (!mode) return refuse("no mode view is named " + status->currentModeID);
  if (dynamic_cast<ModeEnd*>(mode)) return refuse("the run ends here, with the exam");
  // Ending the node now would start a second ending on top of the running pick or move.
  if (mode->NodeEnding() || (Project::s() && Project::s()->NoTouch())) return refuse("a pick or a move is under way");
  mode->EndNode();
  return true;
}
