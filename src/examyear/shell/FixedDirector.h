#pragma once
// FixedDirector: the fixed-bar layer (headers, footers, floating bars). One
// registered instance per bar type (by type name), created on first Open
// from "Prefabs/Fixeds/" + T::TypeName. Screen navigation closes and
// clears the layer at every move; the bars touch no dimmer.
#include <map>
#include <string>

#include "engine/scene/Object.h"
#include "examyear/data/GamePath.h"
#include "examyear/core/Manager.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/FixedBase.h"

class FixedDirector : public Manager<FixedDirector> {
 public:
  std::map<std::string, engine::Handle<FixedBase>> Children;

  static FixedDirector* Existing() { return m_instance.Get(); }

  // Find-or-create T, show it, call its Open(), return it (null, logged,
  // when T cannot be created).
  template <ElementType T>
  T* Open() {
    static_assert(std::is_base_of_v<FixedBase, T>);
    T* bar = FindOrCreate<T>();
    if (!bar) return nullptr;
    bar->GetView()->SetActive(true);
    bar->Open();
    return bar;
  }
  // Close() on the registered T and returns it; null when not registered.
  template <ElementType T>
  T* Close() {
    T* bar = GetCurrent<T>();
    if (bar) bar->Close();
    return bar;
  }
  // Stops the registered T's animation, destroys and unregisters it.
  template <ElementType T>
  void Dispose() {
    DisposeByName(TypeNameOf<T>());
  }
  // The registered T, or null.
  template <ElementType T>
  T* GetCurrent() const {
    auto it = Children.find(TypeNameOf<T>());
    return it == Children.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }

  // Close() on every shown bar.
  void CloseAll();
  // Hides every shown bar at once.
  void CloseAllActive();
  // Destroys every registered bar and empties the registry.
  void Clear();

 private:
  template <ElementType T>
  T* FindOrCreate() {
    std::string name = TypeNameOf<T>();
    if (auto it = Children.find(name); it != Children.end())
      if (T* t = dynamic_cast<T*>(it->second.Get()); t && !t->IsDestroyPending()) return t;
    Project* project = Project::s();
    T* t = GameBase::CreateElement<T>(GamePath::FixedPath, project ? project->FixedParent() : nullptr,
                                      "FixedDirector.Open");
    if (!t) return nullptr;
    Children[name] = t;
    t->Init();
    t->Name = name;
    return t;
  }
  void DisposeByName(const std::string& name);
};
