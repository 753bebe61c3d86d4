/*
 * Runs the life of each window: it finds or creates the instance, shows it, dims the layer and
 * calls its Open, at once or after a wait; closing fades the dimmer and tells the current screen.
 * The dimmer depends on how many windows have windowState set, so it matters whether DarkenOut
 * runs before or after a window's own Close. A delayed Open is tracked in the window's
 * m_pendingOpen and dropped before another Open or a Close.
 */
#include "examyear/shell/WindowDirector.h"

#include "engine/time/Deferred.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/shell/ErrandUtil.h"
#include "examyear/shell/MissionDirector.h"

using engine::Handle;

WindowBase* WindowDirector::Open(std::string_view typeName, std::optional<WaitObject> wait) {
  WindowBase* window = FindOrCreate(typeName);
  if (window) OpenWindow(window, wait);
  return window;
}

void WindowDirector::DropPendingOpen(WindowBase* window) {
  engine::Deferred::Cancel(window->m_pendingOpen);
  window->m_pendingOpen = 0;
}

void WindowDirector::OpenWindow(WindowBase* window, const std::optional<WaitObject>& wait) {
  window->GetView()->SetActive(true);
  if (!window->IsTranspaentBg()) DarkenIn(DARKEN_IN_TIME, false);
  DropPendingOpen(window);
  if (wait) {
    // Owned by the window: hiding or destroying it first drops the open.
    Handle<WindowBase> h = window;
    window->m_pendingOpen = ErrandUtil::Wait(wait->Sec(), [h] {
                              if (WindowBase* w = h.Get()) {
                                // Zeroed before Open, so a later DropPendingOpen does not cancel
                                // an id that has already run.
                                w->m_pendingOpen = 0;
                                w->Open();
                              }
                            }).StartOn(window);
  } else {
    window->Open();
  }
  // Set even while a delayed Open is still waiting.
  Current = window;
}

void WindowDirector::Close(std::string_view typeName, bool destroy) {
  WindowBase* window = TakeLive(typeName);
  if (!window) return;
  // Before the window's own close, so the closing window still counts.
  DarkenOut(DARKEN_OUT_TIME);
  DropPendingOpen(window);
  // Tested before Close() below, which clears windowState.
  if (window->windowState && window->ChimesOnClose()) UIAudioManager::PlaySound("CloseWindow");
  window->Close();
  if (destroy) Dispose(typeName);
  if (MissionBase* screen = MissionDirector::CurrentScreen()) screen->WindowCloseCallback();
  Current.Reset();
}

int WindowDirector::ActiveWindowCount() const {
  int n = 0;
  for (WindowBase* w : Live()) n += w->windowState ? 1 : 0;
  return n;
}

void WindowDirector::DarkenIn(float duration, bool fullblack) {
  Project* project = Project::s();
  FadeDimmer(project ? project->WindowDimmer() : nullptr, fullblack ? 1.0f : DIM_ALPHA, duration);
}

void WindowDirector::DarkenOut(float duration) {
  // With two windows open, closing one counts 2 and keeps the dimmer; closing the last counts 1
  // and fades it.
  if (ActiveWindowCount() >= 2) return;
  Project* project = Project::s();
  FadeDimmer(project ? project->WindowDimmer() : nullptr, 0, duration);
}

void WindowDirector::CloseAll() {
  ForEachShown([](WindowBase* w) {
    DropPendingOpen(w);
    w->Close();
  });
  // Unlike in Close, the shown windows have already cleared windowState here and no longer count.
  DarkenOut(DARKEN_OUT_TIME);
}

void WindowDirector::CloseAllActive() {
  LayerDirector::CloseAllActive();
  DarkenOut(DARKEN_OUT_TIME);
}

void WindowDirector::Clear() {
  LayerDirector::Clear();
  Current.Reset();
}
