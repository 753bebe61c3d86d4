#pragma once
// The current world time in whole seconds since 1970-01-01 UTC, as a signed
// 32-bit count (TimeManager::WorldTimeNow); what a fresh run stamps as its
// date.
#include <cstdint>

namespace WorldTime {
int32_t Now();
}
