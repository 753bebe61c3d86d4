#pragma once
// WindowDirector: the window layer. One registered instance per window type
// (by type name), created on its first Open from "Prefabs/Windows/" +
// T::TypeName, initialised once, then opened and closed as often as needed.
// Windows are not a stack: several can be open at once; opening an open
// window opens it again (its animation restarts).
//
// The layer's own image is the window dimmer: opening a window dims it to
// 0.8 over 0.5 s (unless the window has a transparent background); closing
// fades it out over 0.15 s, but only while fewer than two windows count as
// open (the closing one still counts).
#include <map>
#include <optional>
#include <string>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "examyear/data/GamePath.h"
#include "examyear/core/Manager.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/WaitObject.h"
#include "examyear/shell/WindowBase.h"

class WindowDirector : public Manager<WindowDirector> {
 public:
  static constexpr float DARKEN_IN_TIME = 0.5f;
  static constexpr float DARKEN_OUT_TIME = 0.15f;
  static constexpr float DIM_ALPHA = 0.8f;

  std::map<std::string, engine::Handle<WindowBase>> Children;
  // The window opened last; none after any Close<T>.
  engine::Handle<WindowBase> Current;

  static WindowDirector* Existing() { return m_instance.Get(); }

  // Opens window T and returns it at once (so the caller can fill it): shows
  // it, dims the layer, and calls its Open() now or, with a wait, wait.Sec()
  // seconds later (a condition wait gives 0 s: the next frame). A delayed
  // Open is dropped when the window is closed or hidden before it runs.
  // Null (logged) when T cannot be created.
  template <ElementType T>
  T* Open(std::optional<WaitObject> wait = std::nullopt) {
    static_assert(std::is_base_of_v<WindowBase, T>);
    T* window = FindOrCreate<T>();
    if (window) OpenWindow(window, wait ? std::optional<float>(wait->Sec()) : std::nullopt);
    return window;
  }
  // Closes window T (nothing when it is not registered); with destroy it is
  // also destroyed and unregistered. Reports the close to the current screen
  // and resets Current.
  template <ElementType T>
  void Close(bool destroy = false) {
    CloseByName(TypeNameOf<T>(), destroy);
  }
  // The registered T, or null.
  template <ElementType T>
  T* Get() const {
    auto it = Children.find(TypeNameOf<T>());
    return it == Children.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }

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
  // Destroys every registered window and empties the registry.
  void Clear();

 private:
  template <ElementType T>
  T* FindOrCreate() {
    std::string name = TypeNameOf<T>();
    if (auto it = Children.find(name); it != Children.end())
      if (T* t = dynamic_cast<T*>(it->second.Get()); t && !t->IsDestroyPending()) return t;
    Project* project = Project::s();
    T* t = GameBase::CreateElement<T>(GamePath::WindowPath, project ? project->WindowParent() : nullptr,
                                      "WindowDirector.Open");
    if (!t) return nullptr;
    Children[name] = t;
    t->Init();
    t->Name = name;
    return t;
  }
  void OpenWindow(WindowBase* window, std::optional<float> delay);
  void CloseByName(const std::string& name, bool destroy);

  engine::TweenPtr m_dimmerFade;
};
