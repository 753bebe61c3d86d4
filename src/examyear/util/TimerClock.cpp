/*
 * Holds one replaceable function pointer and forwards each time query to it.
 */
#include "examyear/util/TimerClock.h"

namespace TimerClock {
namespace {
Source g_source = nullptr;
}
void SetSource(Source source) { g_source = source; }
float Now() { return g_source ? g_source() : 0.0f; }
}  // namespace TimerClock
