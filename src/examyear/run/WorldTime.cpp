#include "examyear/run/WorldTime.h"

#include "examyear/net/TimeManager.h"

namespace WorldTime {
// The time service's clock, so a run is stamped on the same (replaceable)
// clock that the title screen and the records read.
int32_t Now() { return TimeManager::WorldTimeNow(); }
}  // namespace WorldTime
