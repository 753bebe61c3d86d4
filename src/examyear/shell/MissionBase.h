#pragma once
// MissionBase: the base of every full screen ("mission"). Screens are
// created, shown, opened and destroyed only by MissionDirector; closing a
// screen has no visible effect by itself.
#include "examyear/shell/GameBase.h"

class MissionBase : public GameBase {
 public:
  // Whether the next window close is reported to this screen (see
  // WindowCloseCallback).
  bool IsWindowCloseCallback = true;

  void Init() override {}
  // The back control: MissionDirector::s()->Return().
  virtual void OperationReturn();
  // Targets of the operation bars' buttons; nothing by default.
  virtual void OperationMain() {}
  virtual void OperationSub() {}
  virtual void OperationExtra() {}
  virtual void OnWindowClose() {}
  // Esc with no window open and no operation bar up: a screen with a way
  // back of its own takes it and says true; by default there is none.
  virtual bool TakeWayBack() { return false; }

  // Called by the window service after each window it closes by type. With
  // IsWindowCloseCallback set, reports OnWindowClose(); otherwise sets the
  // flag again and reports nothing, so clearing it suppresses one report.
  void WindowCloseCallback();
};
