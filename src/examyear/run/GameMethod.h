#pragma once
// GameMethod: static operations that change a run state for a card or an
// award, and card-text formatting. Each operation acts on the state it is
// given: the run's (GameData::Status(), handed down from the screen that
// plays it) or another, such as the tutorial's.
//
// - `isRefresh` asks for one refresh of the current screen after the change
//   (through Navigation); batch callers pass false and refresh once at the
//   end.
// - A change of resources, buffs or the attached score rewrites the state's
//   score at once (BuffScore::UpdateScore): calScore always holds the score
//   of what the state holds.
#include <cstdint>
#include <string>
#include <string_view>

class GameStatus;

class GameMethod {
 public:
  // Node numbers from 1 to this belong to the run; the tutorial's records
  // follow them in the same table.
  static constexpr int32_t RUN_NODE_COUNT = 48;

  // currentReses[res_id] += count (count may be negative); the running task
  // counts the change. An id that is not held is refused with an error line.
  static void AddRes(GameStatus& status, const std::string& res_id, int32_t count, bool isRefresh);
  static void AddBuff(GameStatus& status, const std::string& buff_id, bool isRefresh);
  // attachedScore += score.
  static void AddScore(GameStatus& status, int32_t score, bool isRefresh);

  // The inline icon tag of a resource: <sprite="ResIconSpriteAsset" name="type_id">,
  // or "" when the resource table has no such record (the empty id included).
  static std::string GetResIDString(std::string_view res_id);
  // Composite formatting of caption: {0}-{2} the icons of res_a-res_c,
  // {3}-{5} value_x-value_z in decimal; "{{" and "}}" stand for braces.
  // A malformed or unknown placeholder is kept as written (and logged).
  static std::string CardTextFormat(std::string_view caption, std::string_view res_a, std::string_view res_b,
                                    std::string_view res_c, int32_t value_x, int32_t value_y, int32_t value_z);
  // Checks a card-text template: empty when it is well formed with
  // placeholders 0 to 5 only, else what is wrong.
  static std::string CheckCardTextTemplate(std::string_view caption);

  // The Data_Surname record whose content lists the timelines in order.
  static constexpr const char* TIMELINE_ORDER_ID = "Sur_0002";
  // The number of the run's last node: where its timelines end (the nodes
  // the timelines of "Sur_0002" cover), never past the time node table nor
  // past RUN_NODE_COUNT. Without timeline tables, the table's end.
  static int32_t RunNodeCount();
  // Advances the run by one time node. Past the run's last node
  // (RunNodeCount) isEnd is set instead: a retake after the last End node
  // ends the run again rather than enter a node no timeline shows.
  static void NextTimeNode(GameStatus& status, bool isRefresh);

  // [SECTION] Task operations
  static void TaskResGoes(GameStatus& status, const std::string& res_id);
  static void TaskTimeGoes(GameStatus& status);
  // The running task takes a random id of pileTasks (the other fields stay).
  static void ChangeRandomTask(GameStatus& status, bool isRefresh);

  // "Tnode_" + four digits, "Res_" + four digits, ...
  static std::string Pad4(std::string_view prefix, int32_t number);
};
