/*
 * Tunes glibc's heap and hands its free pages back on request; with any other C library both
 * functions do nothing.
 */
#include "engine/platform/AllocatorSetting.h"

#include <cstdlib>  // (defines __GLIBC__ on glibc)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ApplyAllocatorSetting() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TOP_PAD, 1024 * 1024);
#endif
}

void TrimAllocator() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
