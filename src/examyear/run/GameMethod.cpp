/*
 * Applies card and award effects to a run state, moves the run through its time nodes and expands
 * card text. A change to resources, buffs or the attached score is stored first, then the score is
 * recomputed, and only then is the screen refreshed, so the view never shows a stale score. Card
 * formatting and the template check share one parser. Tables come from the GameData registry, but
 * the state is the caller's.
 */
#include "examyear/run/GameMethod.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "examyear/core/GameManager.h"
#include "examyear/run/BuffScore.h"
#include "examyear/run/GameData.h"
#include "examyear/run/INavigation.h"
#include "examyear/run/IntMath.h"

namespace {
void RefreshIf(bool isRefresh) {
  if (isRefresh) Navigation::RefreshCurrent();
}
// After every change the score depends on.
void Rescore(GameStatus& status) { BuffScore::UpdateScore(status, GameData::GetData<Data_Buff>()); }
}  // namespace

// Pads to at least four digits and never cuts: 7 gives "0007" and 12345 stays "12345".
std::string GameMethod::Pad4(std::string_view prefix, int32_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return std::string(prefix) + digits;
}

void GameMethod::AddRes(GameStatus& status, const std::string& res_id, int32_t count, bool isRefresh) {
  int32_t* held = status.currentReses.find(res_id);
  // Only ids already in currentReses can change. GameStatus::ResetCurrent enters each resource of
  // the table at 0, so a failed lookup means an unknown id or a state not yet cleared, and nothing
  // is changed or refreshed.
  if (!held) {
    engine::Log::Error("[GameMethod.AddRes] \"" + res_id + "\" is not a held resource.");
    return;
  }
  *held = IntMath::Add(*held, count);
  // The task receives the requested count, not the difference actually stored, so the two differ
  // when the held amount saturates.
  status.currentTask.OnResGoes(res_id, count);
  Rescore(status);
  RefreshIf(isRefresh);
}

void GameMethod::AddBuff(GameStatus& status, const std::string& buff_id, bool isRefresh) {
  // Duplicates are kept: adding the same buff twice leaves two entries in buffList.
  status.buffList.push_back(buff_id);
  Rescore(status);
  RefreshIf(isRefresh);
}

void GameMethod::AddScore(GameStatus& status, int32_t score, bool isRefresh) {
  status.attachedScore = IntMath::Add(status.attachedScore, score);
  Rescore(status);
  RefreshIf(isRefresh);
}

std::string GameMethod::GetResIDString(std::string_view res_id) {
  if (res_id.empty()) return "";
  const Data_Res* res = GameData::GetData<Data_Res>().Dict.find(res_id);
  if (!res) return "";
  return "<sprite=\"ResIconSpriteAsset\" name=\"" + res->type_id + "\">";
}

namespace {
// Walks a composite-format template; calls onText for literal text and
// onArg(index) for each placeholder. Returns "" or the first fault.
template <class Text, class Arg>
std::string WalkTemplate(std::string_view f, Text onText, Arg onArg) {
  std::string fault;
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    // Doubled braces must be tested before single ones. "{{0}}" then yields "{", "0" and "}" as
    // text, where the placeholder branch would otherwise take the first brace.
    if (c == '{' && i + 1 < f.size() && f[i + 1] == '{') {
      onText(std::string_view("{"));
      i += 2;
    } else if (c == '}' && i + 1 < f.size() && f[i + 1] == '}') {
      onText(std::string_view("}"));
      i += 2;
    } else if (c == '{') {
      size_t close = f.find('}', i);
      std::string_view inner = close == std::string_view::npos ? f.substr(i + 1) : f.substr(i + 1, close - i - 1);
      // Two digits at most keep index within 99, so the sum below cannot overflow. "{03}" is
      // accepted as 3, while "{}" and "{x}" leave index at -1.
      bool digits = !inner.empty() && inner.size() <= 2 &&
                    std::all_of(inner.begin(), inner.end(), [](char d) { return d >= '0' && d <= '9'; });
      int index = -1;
      if (digits) {
        index = 0;
        for (char d : inner) index = index * 10 + (d - '0');
      }
      if (close == std::string_view::npos || index < 0 || index > 5) {
        if (fault.empty())
          fault = close == std::string_view::npos ? "unclosed '{'" : "bad placeholder {" + std::string(inner) + "}";
        // An unclosed brace makes the rest of the template literal text. A bad placeholder such as
        // "{7}" is copied with its braces, and the walk resumes after it.
        size_t end = close == std::string_view::npos ? f.size() : close + 1;
        onText(f.substr(i, end - i));
        i = end;
      } else {
        onArg(index);
        i = close + 1;
      }
    } else if (c == '}') {
      if (fault.empty()) fault = "lone '}'";
      onText(std::string_view("}"));
      ++i;
    } else {
      // Literal text runs to the next brace (a plain loop: find_first_of
      // makes a search of the set for every byte).
      size_t next = i + 1;
      while (next < f.size() && f[next] != '{' && f[next] != '}') ++next;
      onText(f.substr(i, next - i));
      i = next;
    }
  }
  return fault;
}
}  // namespace

std::string GameMethod::CardTextFormat(std::string_view caption, std::string_view res_a, std::string_view res_b,
                                       std::string_view res_c, int32_t value_x, int32_t value_y, int32_t value_z) {
  std::string out;
  out.reserve(caption.size() + 64);
  std::string fault = WalkTemplate(
      caption, [&](std::string_view t) { out += t; },
      [&](int index) {
        switch (index) {
          case 0: out += GetResIDString(res_a); break;
          case 1: out += GetResIDString(res_b); break;
          case 2: out += GetResIDString(res_c); break;
          case 3: out += std::to_string(value_x); break;
          case 4: out += std::to_string(value_y); break;
          // Only 5 can arrive here, since the walk passes on no index outside 0 to 5.
          default: out += std::to_string(value_z); break;
        }
      });
  if (!fault.empty())
    engine::Log::Warning("[GameMethod.CardTextFormat] " + fault + " in \"" + std::string(caption) + "\"");
  return out;
}

// Runs the formatter's own walk with callbacks that do nothing, so a template passes here exactly
// when CardTextFormat would log no fault.
std::string GameMethod::CheckCardTextTemplate(std::string_view caption) {
  return WalkTemplate(caption, [](std::string_view) {}, [](int) {});
}

// Takes the smallest of three limits. With 60 table records and timelines of 10, 20 and 12 nodes,
// the first two limits give 48 and the timelines cover 42, so the result is 42. A timeline listed
// twice counts twice, and a key without a record adds nothing.
int32_t GameMethod::RunNodeCount() {
  const GameManager* root = GameManager::s();
  int32_t count = std::min<int32_t>(static_cast<int32_t>(GameData::GetData<Data_TimeNode>().Dict.size()), RUN_NODE_COUNT);
  if (!root || !root->HasData<Data_Surname>() || !root->HasData<Data_TimeLine>()) return count;
  const Data_Surname* order = GameData::GetData<Data_Surname>().Dict.find(TIMELINE_ORDER_ID);
  if (!order) return count;
  const auto& lines = GameData::GetData<Data_TimeLine>();
  int32_t covered = 0;
  for (const DataText& key : order->content)
    if (const Data_TimeLine* line = lines.Dict.find(key))
      covered = IntMath::Add(covered, static_cast<int32_t>(line->nodes.size()));
  return std::min(count, covered);
}

void GameMethod::NextTimeNode(GameStatus& status, bool isRefresh) {
  // The index moves even when the run ends: with 48 nodes, going from 48 to 49 sets isEnd and
  // keeps the last mode. A further call moves on to 50 and ends the run again.
  status.time_index = IntMath::Add(status.time_index, 1);
  status.currentTask.OnTimeGoes();
  const auto& nodes = GameData::GetData<Data_TimeNode>();
  int32_t n = status.time_index;
  if (RunNodeCount() < n) {
    status.isEnd = true;
  } else {
    status.isRound = true;
    // Node records must be numbered without gaps up to RunNodeCount, because Get throws DataError
    // for a missing one.
    status.currentModeID = nodes.Get(Pad4("Tnode_", n)).mode;
  }
  RefreshIf(isRefresh);
}

// Counts one unit towards the task only. The held resources and the score stay as they are, so no
// rescore is needed.
void GameMethod::TaskResGoes(GameStatus& status, const std::string& res_id) {
  status.currentTask.OnResGoes(res_id, 1);
  Navigation::RefreshCurrent();
}

void GameMethod::TaskTimeGoes(GameStatus& status) {
  status.currentTask.OnTimeGoes();
  Navigation::RefreshCurrent();
}

void GameMethod::ChangeRandomTask(GameStatus& status, bool isRefresh) {
  if (status.pileTasks.empty()) {
    engine::Log::Warning("[GameMethod.ChangeRandomTask] pileTasks.Count == 0.");
    return;
  }
  // The upper bound is exclusive, so the size itself is never drawn. The pile is not shortened,
  // and the same task can come up again.
  int index = engine::Random::Range(0, static_cast<int>(status.pileTasks.size()));
  status.currentTask.taskID = status.pileTasks[static_cast<size_t>(index)];
  RefreshIf(isRefresh);
}
