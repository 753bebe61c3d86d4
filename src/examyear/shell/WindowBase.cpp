/*
 * Tracks in windowState whether a window is open, and plays the opening sound on request.
 */
#include "examyear/shell/WindowBase.h"

#include "examyear/audio/UIAudioManager.h"

void WindowBase::Open() {
  windowState = true;
  GameBase::Open();
}

void WindowBase::Close() { windowState = false; }

void WindowBase::PlayOpenSound() {
  m_chimes = true;
  UIAudioManager::PlaySound("OpenWindow");
}
