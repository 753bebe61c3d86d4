#pragma once
// MissionDirector: the one service that moves between full screens.
//
// It keeps the live screen instances by type name (Children), the stack of
// screen names (m_missionKeys, top last) and the screen shown or being shown
// (Current). Six moves:
//   Goto<T>    replace the stack by a new T, darkened     Jumpto<T>  the same, not darkened
//   Call<T>    push T (reused when live), darkened        Jump<T>    the same, not darkened
//   Return     pop the top, darkened                      JumpBack   the same, not darkened
// Each move raises the no-touch cover, closes the windows and fixed bars,
// waits (0.4 s, or the given wait for Call and Jump) and then shows and
// opens the target and lowers the cover. The moves return the target at
// once, before the transition has finished.
//
// - Screens are created from "Prefabs/Missions/" + T::TypeName in the
//   project's screen layer. Every move also takes the target by registry
//   name (Goto("Mission_Title")), which is how a folder below the screen's
//   own reaches it; the screen is then the MissionBase component of the
//   layout's top view. A target that cannot be created (no layout, or a
//   layout without the screen component) is logged and the move is refused:
//   nothing changes and the result is null.
// - Goto and Jumpto destroy, when their wait ends, the screens that were
//   there when they started; a popped screen stays in Children, hidden,
//   keeping its state.
// - Overlapping moves (one started by code while another waits) are not
//   prevented; the cover stays up until the last of them has completed, and
//   a screen that a later move made current is kept. A Return overtaken by
//   a Goto or Jumpto leaves the current screen and its opening to that move.
// - MissionDirector is the navigation of the run-state code (INavigation):
//   Navigation::RefreshCurrent() refreshes the current screen.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "examyear/data/GamePath.h"
#include "examyear/run/INavigation.h"
#include "examyear/shell/LayerDirector.h"
#include "examyear/shell/MissionBase.h"
#include "examyear/shell/WaitObject.h"

class MissionDirector : public LayerDirector<MissionDirector, MissionBase> {
 public:
  static constexpr float MISSION_SMOOTH_TIME = 0.4f;

  std::vector<std::string> m_missionKeys;
  engine::Handle<MissionBase> Current;

  MissionDirector() : LayerDirector(GamePath::MissionPath, &Project::MissionParent, "MissionDirector.Create") {}

  // [SECTION] Moves
  template <ElementType T>
  T* Goto() {
    return static_cast<T*>(Replace(TypeNameOf<T>(), true, Creator<T>()));
  }
  MissionBase* Goto(std::string_view typeName) { return Replace(std::string(typeName), true, Creator(typeName)); }
  template <ElementType T>
  T* Jumpto() {
    return static_cast<T*>(Replace(TypeNameOf<T>(), false, Creator<T>()));
  }
  MissionBase* Jumpto(std::string_view typeName) { return Replace(std::string(typeName), false, Creator(typeName)); }
  // GCC 12 with the sanitizers reports moving a disengaged std::optional<WaitObject> as a read of
  // uninitialised members (-Wmaybe-uninitialized); a false positive of that compiler.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  // wait: by default a time wait of 0.4 s.
  template <ElementType T>
  T* Call(std::optional<WaitObject> wait = std::nullopt) {
    return static_cast<T*>(Push(TypeNameOf<T>(), true, Creator<T>(), std::move(wait)));
  }
  MissionBase* Call(std::string_view typeName, std::optional<WaitObject> wait = std::nullopt) {
    return Push(std::string(typeName), true, Creator(typeName), std::move(wait));
  }
  template <ElementType T>
  T* Jump(std::optional<WaitObject> wait = std::nullopt) {
    return static_cast<T*>(Push(TypeNameOf<T>(), false, Creator<T>(), std::move(wait)));
  }
  MissionBase* Jump(std::string_view typeName, std::optional<WaitObject> wait = std::nullopt) {
    return Push(std::string(typeName), false, Creator(typeName), std::move(wait));
  }
#pragma GCC diagnostic pop
  void Return() { Pop(true); }
  void JumpBack() { Pop(false); }

  // The stack holds fewer than two names.
  bool IsDesktop() const { return m_missionKeys.size() < 2; }

  // [SECTION] Look-ups (static: they read the live service, never create it)
  // Current as a T; null without a current screen. A current screen of
  // another type is an error of the caller: logged, null.
  template <ElementType T>
  static T* GetCurrent() {
    MissionBase* current = CurrentScreen();
    if (!current) return nullptr;
    T* t = dynamic_cast<T*>(current);
    if (!t) engine::Log::Error("[MissionDirector.GetCurrent] the current screen is " + current->Name + ", not " +
                               TypeNameOf<T>() + ".");
    return t;
  }
  template <ElementType T>
  static bool TryGetCurrent(T*& screen) {
    MissionBase* current = CurrentScreen();
    screen = (current && current->Name == TypeNameOf<T>()) ? dynamic_cast<T*>(current) : nullptr;
    return screen != nullptr;
  }
  template <ElementType T>
  static bool TryGetMission(const std::string& name, T*& screen) {
    screen = nullptr;
    MissionDirector* d = Existing();
    if (!d) return false;
    auto it = d->Children.find(name);
    if (it != d->Children.end()) screen = dynamic_cast<T*>(it->second.Get());
    return screen != nullptr;
  }
  // Refreshes the current screen when it is a T.
  template <ElementType T>
  static void Refresh() {
    MissionBase* current = CurrentScreen();
    if (current && current->Name == TypeNameOf<T>()) current->Refresh();
  }
  // Refreshes whatever screen is current.
  static void RefreshCurrent();
  static MissionBase* CurrentScreen();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Makes a new, unregistered target in the screen layer (null, logged, when it cannot).
  using CreateFn = std::function<MissionBase*()>;
  template <ElementType T>
  CreateFn Creator() {
    return [this]() -> MissionBase* { return CreateNew<T>(); };
  }
  CreateFn Creator(std::string_view typeName) {
    return [this, name = std::string(typeName)] { return CreateNew(name); };
  }

  MissionBase* Replace(const std::string& name, bool darken, const CreateFn& create);
  // Goto and Jumpto started so far, and whether the last one darkens: a
  // Return overtaken by one leaves the stack, the screen and the dimmer to it.
  int m_replaces = 0;
  bool m_lastReplaceDarkens = false;
  MissionBase* Push(const std::string& name, bool darken, const CreateFn& create, std::optional<WaitObject> wait);
  void Pop(bool darken);

  // Closes the fixed bars and then the windows with their animations.
  static void CloseAllWindows();
  // Hides the fixed bars and then the windows at once.
  static void CloseAllWindowsAtOnce();
  // Destroys every fixed bar and window and empties their registries.
  static void ClearAllWindows();
  void BeginMove(Project* project);
  void EndMove(Project* project);
  // Starts `then` when the wait is over (a time or a condition wait).
  void StartWait(const WaitObject& wait, std::function<void()> then);

  // Lets the run-state code refresh the current screen through INavigation.
  struct NavigationLink : INavigation {
    void RefreshCurrent() override { MissionDirector::RefreshCurrent(); }
  };
  NavigationLink m_navigation;
  int m_movesPending = 0;
};
