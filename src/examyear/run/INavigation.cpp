/*
 * Keeps a pointer to the one registered navigation and forwards refreshes to it; the pointer does
 * not own it.
 */
#include "examyear/run/INavigation.h"

namespace {
INavigation* g_navigation = nullptr;
}

namespace Navigation {
void Register(INavigation* navigation) { g_navigation = navigation; }
void Unregister(INavigation* navigation) {
  // An old instance that goes after its replacement has registered must not remove the
  // replacement.
  if (g_navigation == navigation) g_navigation = nullptr;
}
INavigation* Current() { return g_navigation; }
void RefreshCurrent() {
  if (g_navigation) g_navigation->RefreshCurrent();
}
}  // namespace Navigation
