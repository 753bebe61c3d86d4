#include "examyear/run/WorldTime.h"

#include <chrono>

namespace WorldTime {
int32_t Now() {
  auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return static_cast<int32_t>(s.count());
}
}  // namespace WorldTime
