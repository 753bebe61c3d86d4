#include "examyear/shell/WindowBase.h"

void WindowBase::Open() {
  windowState = true;
  GameBase::Open();
}

void WindowBase::Close() { windowState = false; }
