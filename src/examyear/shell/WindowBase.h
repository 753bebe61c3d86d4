#pragma once
// WindowBase: a dialog in the window layer. windowState says whether the
// window counts as open (WindowDirector's ActiveWindowCount and dimmer read
// it): set by Open, cleared by Close. isTranspaentBg windows do not dim the
// layer when they open.
#include "engine/time/Deferred.h"
#include "examyear/shell/GameBase.h"

class WindowBase : public GameBase {
 public:
  bool windowState = false;
  bool isTranspaentBg = false;

  bool IsTranspaentBg() const { return isTranspaentBg; }

  // windowState = true; shows the window.
  void Open() override;
  // windowState = false.
  void Close() override;
  // The window's own element.
  virtual engine::View* OnHandle() { return GetView(); }
  // Esc on this window: its own return when closing it means more than a
  // close (true when handled); false lets the window service close it.
  virtual bool OnBack() { return false; }

  // The opening chime ("OpenWindow"); a window that opened with it closes
  // with "CloseWindow" (WindowDirector::Close).
  void PlayOpenSound();
  bool ChimesOnClose() const { return m_chimes; }

  // A delayed Open that WindowDirector::Open started and that has not run
  // yet (0 when none); a later Open or Close drops it.
  engine::Deferred::Id m_pendingOpen = 0;

 private:
  bool m_chimes = false;
};
