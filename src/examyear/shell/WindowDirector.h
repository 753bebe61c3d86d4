#pragma once
// WindowDirector: the window layer. One registered instance per window type
// (by type name), created on its first Open from "Prefabs/Windows/" +
// T::TypeName, initialised once, then opened and closed as often as needed.
// Windows are not a stack: several can be open at once; opening an open
// window opens it again (its animation restarts).
//
// Windows open by type (Open<T>) or by registry name (Open("Window_Ensure")),
// which is how a folder below a window's own opens it; both share the one
// registry. A window that cannot be created (no layout, or no window
// component on the layout's top view) is logged and refused: null.
//
// The layer's own image is the window dimmer: opening a window dims it to
// 0.8 over 0.5 s (unless the window has a transparent background); closing
// fades it out over 0.15 s, but only while fewer than two windows count as
// open (the closing one still counts).
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/LayerDirector.h"
#include "examyear/shell/WaitObject.h"
#include "examyear/shell/WindowBase.h"

class WindowDirector : public LayerDirector<WindowDirector, WindowBase> {
 public:
  static constexpr float DARKEN_IN_TIME = 0.5f;
  static constexpr float DARKEN_OUT_TIME = 0.15f;
  static constexpr float DIM_ALPHA = 0.8f;

  // The window opened last; none after any Close.
  engine::Handle<WindowBase> Current;

  WindowDirector() : LayerDirector(GamePath::WindowPath, &Project::WindowParent, "WindowDirector.Open") {}

  // Opens window T and returns it at once (so the caller can fill it): shows
  // it, dims the layer, and calls its Open() now or, with a wait, wait.Sec()
  // seconds later (a condition wait gives 0 s: the next frame). A delayed
  // Open is dropped when the window is closed or hidden before it runs.
  // Null (logged) when T cannot be created.
  template <ElementType T>
  T* Open(std::optional<WaitObject> wait = std::nullopt) {
    static_assert(std::is_base_of_v<WindowBase, T>);
    T* window = FindOrCreate<T>();
    if (window) OpenWindow(window, wait);
    return window;
  }
  // The same by registry name.
  WindowBase* Open(std::string_view typeName, std::optional<WaitObject> wait = std::nullopt);
  // Closes window T (nothing when it is not registered); with destroy it is
  // also destroyed and unregistered. Reports the close to the current screen
  // and resets Current.
  template <ElementType T>
  void Close(bool destroy = false) {
    Close(T::TypeName, destroy);
  }
  void Close(std::string_view typeName, bool destroy = false);
  // The registered T, or null.
  template <ElementType T>
  T* Get() const {
    return Registered<T>();
  }
  WindowBase* Get(std::string_view typeName) const { return Registered(typeName); }

  // Registered windows whose windowState is set.
  int ActiveWindowCount() const;
  // Fades the dimmer to 1 (fullblack) or 0.8 over duration.
  void DarkenIn(float duration, bool fullblack);
  // Fades the dimmer to 0 over duration, only while ActiveWindowCount() < 2.
  void DarkenOut(float duration);
  // Close() on every shown window (no report, Current kept); DarkenOut(0.15).
  void CloseAll();
  // Hides every shown window at once (windowState kept); DarkenOut(0.15).
  void CloseAllActive();
  // Destroys every registered window and empties the registry; resets Current.
  void Clear();

 private:
  void OpenWindow(WindowBase* window, const std::optional<WaitObject>& wait);
  static void DropPendingOpen(WindowBase* window);
};
