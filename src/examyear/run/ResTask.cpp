/*
 * Counts resource changes down against the held task until it is done.
 */
#include "examyear/run/ResTask.h"

#include "examyear/run/IntMath.h"

void ResTask::Clear() {
  checkTime = -1;
  checkValue = -1;
  isDone = false;
  isGoing = false;
  taskID.clear();
}

void ResTask::OnResGoes(const std::string& res_id, int32_t res_num) {
  if (IsIdle() || !checkRes || *checkRes != res_id) return;
  // A loss raises what is missing: from 3, a gain of 2 leaves 1, a loss of 2 leaves 5. Once set,
  // isDone is not taken back by a later loss.
  checkValue = IntMath::Sub(checkValue, res_num);
  if (checkValue <= 0) {
    isDone = true;
    isGoing = false;
  }
}
