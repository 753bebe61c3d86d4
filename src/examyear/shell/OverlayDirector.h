#pragma once
// OverlayDirector: the overlay layer. One registered instance per overlay
// type (by type name), created on first Open from "Prefabs/Overlays/" +
// T::TypeName; overlays open by type or by registry name. Log(text) is the
// one way to show the player a short notice: every call makes a new,
// unregistered "Overlay_Log" element that floats away and destroys itself.
//
// The layer's own image is the overlay dimmer, the darkening of screen
// navigation: DarkenIn fades it to 1 (or 0.8), DarkenOut to 0.
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "examyear/data/GamePath.h"
#include "examyear/shell/LayerDirector.h"
#include "examyear/shell/OverlayBase.h"

class OverlayDirector : public LayerDirector<OverlayDirector, OverlayBase> {
 public:
  OverlayDirector() : LayerDirector(GamePath::OverlayPath, &Project::OverlayParent, "OverlayDirector.Create") {}

  // Find-or-create T, show it, call its Open(), return it (null, logged,
  // when T cannot be created).
  template <ElementType T>
  T* Open() {
    static_assert(std::is_base_of_v<OverlayBase, T>);
    T* overlay = FindOrCreate<T>();
    if (overlay) ShowAndOpen(overlay);
    return overlay;
  }
  // The same by registry name.
  OverlayBase* Open(std::string_view typeName);
  // Close() on the registered T; with destroy also stops its animation,
  // destroys and unregisters it. Nothing when T is not registered.
  template <ElementType T>
  void Close(bool destroy = false) {
    Close(T::TypeName, destroy);
  }
  void Close(std::string_view typeName, bool destroy = false);
  // A new, unregistered T in the overlay layer, nothing else done with it.
  template <ElementType T>
  T* Create() {
    return CreateNew<T>();
  }
  // The registered T. One never opened is an error of the caller: logged, null.
  template <ElementType T>
  static T* GetOverlay() {
    if (OverlayDirector* d = Existing())
      if (T* t = d->Registered<T>()) return t;
    engine::Log::Error("[OverlayDirector.GetOverlay] " + TypeNameOf<T>() + " was never opened.");
    return nullptr;
  }

  // Writes text to the debug log and floats it up as a new Overlay_Log.
  void Log(const std::string& text);

  void DarkenIn(float duration, bool fullblack);
  // Always fades the dimmer to 0.
  void DarkenOut(float duration);
  // Close() on every shown registered overlay.
  using LayerDirector::CloseAll;
  // Destroys every registered overlay and empties the registry.
  using LayerDirector::Clear;
};
