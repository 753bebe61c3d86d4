#pragma once
// FixedDirector: the fixed-bar layer (headers, footers, floating bars). One
// registered instance per bar type (by type name), created on first Open
// from "Prefabs/Fixeds/" + T::TypeName; bars open by type or by registry
// name. Screen navigation closes and clears the layer at every move; the
// bars touch no dimmer.
#include <string_view>

#include "engine/scene/Object.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/FixedBase.h"
#include "examyear/shell/LayerDirector.h"

class FixedDirector : public LayerDirector<FixedDirector, FixedBase> {
 public:
  FixedDirector() : LayerDirector(GamePath::FixedPath, &Project::FixedParent, "FixedDirector.Open") {}

  // Find-or-create T, show it, call its Open(), return it (null, logged,
  // when T cannot be created).
  template <ElementType T>
  T* Open() {
    static_assert(std::is_base_of_v<FixedBase, T>);
    T* bar = FindOrCreate<T>();
    if (bar) ShowAndOpen(bar);
    return bar;
  }
  // The same by registry name.
  FixedBase* Open(std::string_view typeName);
  // Close() on the registered T and returns it; null when not registered.
  template <ElementType T>
  T* Close() {
    T* bar = GetCurrent<T>();
    if (bar) bar->Close();
    return bar;
  }
  FixedBase* Close(std::string_view typeName);
  // Stops the registered T's animation, destroys and unregisters it.
  template <ElementType T>
  void Dispose() {
    LayerDirector::Dispose(T::TypeName);
  }
  using LayerDirector::Dispose;
  // The registered T, or null.
  template <ElementType T>
  T* GetCurrent() const {
    return Registered<T>();
  }
  FixedBase* GetCurrent(std::string_view typeName) const { return Registered(typeName); }

  // Close() on every shown bar.
  using LayerDirector::CloseAll;
  // Hides every shown bar at once.
  using LayerDirector::CloseAllActive;
  // Destroys every registered bar and empties the registry.
  using LayerDirector::Clear;
};
