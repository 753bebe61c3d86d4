#pragma once
// GameDebug: the game's pages of the debug console, registered at start-up.
//
// | page      | items |
// | main ""   | "关闭"; "免广告=" + isFreeAd; "实名=" + has_antiAddict; label
// |           | "当前资源种类= " (held resources); "# Timeline", "# Res", "# Mode", "# Score" |
// | "Score"   | "返回"; "分数 + " 1, 10, 100; "分数 - " 1, 10, 100 |
// | "Timeline"| "返回"; "Time Pass" |
// | "Mode"    | "返回" |
// | "Res"     | "返回"; per held resource, in Data_Res order: "+1", "+10", "-1", "-10" |
//
// Edits act on the program's run state (GameData::Status()) through the
// run's own rules (GameMethod), then refresh the current screen once. The
// tutorial plays a state of its own, which the console leaves alone.
//
// "Time Pass" ends the node the way the last pick does (the table to the
// graves, the picks reset, the next node dealt): only on the game screen,
// with no pick, node end or move under way (the game's no-touch cover
// down), before the run's end and not in the End node, where the run stops
// for the exam as it does on the game screen.
#include <string>

class GameDebug {
 public:
  // Registers the five pages with the console (DOG::AddMenu).
  static void Register();
  // Every fixed text the pages show (the console's font is built from it).
  static std::string Texts();

  static void MainPage();
  static void ScorePage();
  static void TimelinePage();
  static void ModePage();
  static void ResPage();

  // The page actions' edits (also reachable without a drawing pass).
  static void AddScore(int score);
  static void AddRes(const std::string& res_id, int count);
  static void ToggleFreeAd();
  static void ToggleAntiAddict();
  // False, with a warning naming why, when the node cannot pass now.
  static bool TimePass();
};
