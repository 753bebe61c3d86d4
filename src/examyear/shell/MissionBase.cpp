/*
 * Routes a screen's back control to the mission service and filters its window close reports
 * through a one-shot flag.
 */
#include "examyear/shell/MissionBase.h"

#include "examyear/shell/MissionDirector.h"

void MissionBase::OperationReturn() { MissionDirector::s()->Return(); }

void MissionBase::WindowCloseCallback() {
  if (IsWindowCloseCallback) {
    OnWindowClose();
    return;
  }
  IsWindowCloseCallback = true;
}
