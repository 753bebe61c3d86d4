#pragma once
// OverlayDirector: the overlay layer. One registered instance per overlay
// type (by type name), created on first Open from "Prefabs/Overlays/" +
// T::TypeName. Log(text) is the one way to show the player a short notice:
// every call makes a new, unregistered "Overlay_Log" element that floats
// away and destroys itself.
//
// The layer's own image is the overlay dimmer, the darkening of screen
// navigation: DarkenIn fades it to 1 (or 0.8), DarkenOut to 0.
#include <map>
#include <string>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "examyear/data/GamePath.h"
#include "examyear/core/Manager.h"
#include "examyear/shell/Project.h"
#include "examyear/shell/OverlayBase.h"

class OverlayDirector : public Manager<OverlayDirector> {
 public:
  std::map<std::string, engine::Handle<OverlayBase>> Children;

  static OverlayDirector* Existing() { return m_instance.Get(); }

  // Find-or-create T, show it, call its Open(), return it (null, logged,
  // when T cannot be created).
  template <ElementType T>
  T* Open() {
    static_assert(std::is_base_of_v<OverlayBase, T>);
    T* overlay = FindOrCreate<T>();
    if (!overlay) return nullptr;
    overlay->GetView()->SetActive(true);
    overlay->Open();
    return overlay;
  }
  // Close() on the registered T; with destroy also stops its animation,
  // destroys and unregisters it. Nothing when T is not registered.
  template <ElementType T>
  void Close(bool destroy = false) {
    CloseByName(TypeNameOf<T>(), destroy);
  }
  // A new, unregistered T in the overlay layer, nothing else done with it.
  template <ElementType T>
  T* Create() {
    Project* project = Project::s();
    return GameBase::CreateElement<T>(GamePath::OverlayPath, project ? project->OverlayParent() : nullptr,
                                      "OverlayDirector.Create");
  }
  // The registered T. One never opened is an error of the caller: logged, null.
  template <ElementType T>
  static T* GetOverlay() {
    OverlayDirector* d = Existing();
    if (d)
      if (auto it = d->Children.find(TypeNameOf<T>()); it != d->Children.end())
        if (T* t = dynamic_cast<T*>(it->second.Get())) return t;
    engine::Log::Error("[OverlayDirector.GetOverlay] " + TypeNameOf<T>() + " was never opened.");
    return nullptr;
  }

  // Writes text to the debug log and floats it up as a new Overlay_Log.
  void Log(const std::string& text);

  void DarkenIn(float duration, bool fullblack);
  // Always fades the dimmer to 0.
  void DarkenOut(float duration);
  // Close() on every shown registered overlay.
  void CloseAll();
  // Destroys every registered overlay and empties the registry.
  void Clear();

 private:
  template <ElementType T>
  T* FindOrCreate() {
    std::string name = TypeNameOf<T>();
    if (auto it = Children.find(name); it != Children.end())
      if (T* t = dynamic_cast<T*>(it->second.Get()); t && !t->IsDestroyPending()) return t;
    T* t = Create<T>();
    if (!t) return nullptr;
    Children[name] = t;
    t->Init();
    t->Name = name;
    return t;
  }
  void CloseByName(const std::string& name, bool destroy);

  engine::TweenPtr m_dimmerFade;
};
