// The libFuzzer entry of one target: EXAMYEAR_FUZZ_TARGET names its body.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzTarget* target = [] {
    const FuzzTarget* t = FindFuzzTarget(EXAMYEAR_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "no fuzz target %s\n", EXAMYEAR_FUZZ_TARGET);
      std::abort();
    }
    FuzzSetKeepWorlds(true);
    engine::Log::SetQuiet(true);  // millions of inputs: the log lines would be most of the time
    return t;
  }();
  if (size <= kFuzzMaxInput) target->run(data, size);
  return 0;
}
