#pragma once
// ResTask: the task in progress. Resource gains count against it through
// OnResGoes; its award is paid by the task panel when isDone is set.
#include <cstdint>
#include <optional>
#include <string>

class ResTask {
 public:
  ResTask() { Clear(); }

  std::string taskID;                  // Data_Task id; "" when none
  std::optional<std::string> checkRes; // the counted resource; unset until a task is taken
  int32_t checkTime = -1;              // the task's cond_time (stored only)
  int32_t checkValue = -1;             // how many are still missing; <= 0 reached
  bool isDone = false;                 // reached; award due
  bool isGoing = false;                // a task is being tracked

  // No task: none going and no id (after construction or Clear).
  bool IsIdle() const { return !isGoing && taskID.empty(); }

  // Resets everything but checkRes.
  void Clear();
  // A gain (or, negative, a loss) of res_num of res_id. Counts whenever a
  // task is held (going, or done and awaiting its award), but not while the
  // record is idle: between the award and the next choice it keeps its
  // checkRes, and a gain then must not mark the empty task done again (the
  // next refresh would pay a task with no id).
  void OnResGoes(const std::string& res_id, int32_t res_num);
  void OnTimeGoes() {}
};
