#pragma once
// The refresh of the current screen, as run-state operations ask for it.
// The screen navigation service implements INavigation and registers itself
// at run time; until one is registered (tests, tools) a refresh does nothing.
class INavigation {
 public:
  virtual ~INavigation() = default;
  virtual void RefreshCurrent() = 0;
};

namespace Navigation {
// The implementer registers itself when created and unregisters when
// destroyed; Unregister of another instance changes nothing.
void Register(INavigation* navigation);
void Unregister(INavigation* navigation);
INavigation* Current();
void RefreshCurrent();
}  // namespace Navigation
