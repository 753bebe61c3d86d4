#pragma once
// LayerDirector<Self, Base>: what the directors of the project's layers
// share: the service (Manager<Self>), the registry of the layer's elements
// by type name (Children, weak handles) and the operations on it. Base is
// the element kind of the layer (WindowBase, OverlayBase, FixedBase,
// MissionBase); a director names its layout folder, its layer in the
// project and the caller its errors are logged under when it is made.
//
// - An element is created from folder + name as the last child of the
//   layer: by type (T::TypeName, the T component of the layout's top view)
//   or by name (the Base component). A missing layout, or one without that
//   component, is logged and refused: null, and nothing left in the layer.
// - An entry whose element is destroyed, or pending destruction, counts as
//   absent: find-or-create makes a new one.
// - Find-or-create registers a new element under its name, calls its Init()
//   once and sets its Name.
// - The bulk operations walk the live elements of a copy of the registry, so
//   an element's Close() may change the registry.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "examyear/core/Manager.h"
#include "examyear/shell/GameBase.h"
#include "examyear/shell/Project.h"

template <class Self, class Base>
class LayerDirector : public Manager<Self> {
 public:
  std::map<std::string, engine::Handle<Base>> Children;

  // The live service, or null; unlike s() it never creates one.
  static Self* Existing() { return Manager<Self>::m_instance.Get(); }

 protected:
  using LayerOf = engine::View* (Project::*)() const;
  LayerDirector(std::string_view folder, LayerOf layer, std::string_view who)
      : m_folder(folder), m_layer(layer), m_who(who) {}

  // The layer's view in the project (null without a project).
  engine::View* Layer() const {
    Project* project = Project::s();
    return project ? (project->*m_layer)() : nullptr;
  }

  // [SECTION] Look-ups
  // The registered element of that name, or null.
  Base* Registered(std::string_view name) const {
    auto it = Children.find(std::string(name));
    return it == Children.end() ? nullptr : it->second.Get();
  }
  template <ElementType T>
  T* Registered() const {
    return dynamic_cast<T*>(Registered(T::TypeName));
  }
  // The registered element of that name while it lives, or null.
  Base* FindLive(std::string_view name) const {
    Base* e = Registered(name);
    return e && !e->IsDestroyPending() ? e : nullptr;
  }
  // The same, and a dead entry is dropped from the registry.
  Base* TakeLive(std::string_view name) {
    auto it = Children.find(std::string(name));
    if (it == Children.end()) return nullptr;
    Base* element = it->second.Get();
    if (element && !element->IsDestroyPending()) return element;
    Children.erase(it);
    return nullptr;
  }
  // The registered elements that live, in name order.
  std::vector<Base*> Live() const {
    std::vector<Base*> out;
    for (auto& [name, h] : Children)
      if (Base* e = h.Get(); e && !e->IsDestroyPending()) out.push_back(e);
    return out;
  }

  // [SECTION] Creation
  // A new, unregistered element in the layer (null, logged, when it cannot be made).
  template <ElementType T>
  T* CreateNew() const {
    static_assert(std::is_base_of_v<Base, T>);
    return GameBase::CreateElement<T>(m_folder, Layer(), m_who);
  }
  Base* CreateNew(std::string_view name) const {
    return GameBase::CreateElementAs<Base>(m_folder, name, Layer(), m_who);
  }
  template <ElementType T>
  T* FindOrCreate() {
    if (T* t = dynamic_cast<T*>(FindLive(T::TypeName))) return t;
    return static_cast<T*>(Adopt(TypeNameOf<T>(), CreateNew<T>()));
  }
  Base* FindOrCreate(std::string_view name) {
    if (Base* e = FindLive(name)) return e;
    return Adopt(std::string(name), CreateNew(name));
  }

  // Shows the element and calls its Open() (overlays and bars; windows add
  // their dimmer and delayed opens).
  static void ShowAndOpen(Base* element) {
    element->GetView()->SetActive(true);
    element->Open();
  }

  // [SECTION] Bulk operations
  // f(element) for every live element whose view is shown.
  template <class F>
  void ForEachShown(F f) {
    for (Base* e : Live())
      if (e->GetView()->ActiveSelf()) f(e);
  }
  // Close() on every shown element.
  void CloseAll() {
    ForEachShown([](Base* e) { e->Close(); });
  }
  // Hides every shown element at once.
  void CloseAllActive() {
    ForEachShown([](Base* e) { e->CloseWithNoTransition(); });
  }
  // Stops the animation of the registered element of that name, destroys it
  // and unregisters it (a dead entry is only unregistered).
  void Dispose(std::string_view name) {
    auto it = Children.find(std::string(name));
    if (it == Children.end()) return;
    if (Base* e = it->second.Get(); e && !e->IsDestroyPending()) Destroy(e);
    Children.erase(it);
  }
  // Destroys every registered element and empties the registry.
  void Clear() {
    for (Base* e : Live()) Destroy(e);
    Children.clear();
  }

  // [SECTION] Dimmers
  // Fades a layer's dimmer to alpha over duration, replacing a fade that runs.
  static void FadeDimmer(engine::Image* dimmer, float alpha, float duration) {
    if (!dimmer) return;
    engine::Tweens::Kill(dimmer);
    engine::Tweens::Fade(dimmer, alpha, duration);
  }

 private:
  Base* Adopt(std::string name, Base* element) {
    if (!element) return nullptr;
    Children[name] = element;
    element->Init();
    element->Name = std::move(name);
    return element;
  }
  static void Destroy(Base* element) {
    element->Kill();
    engine::View::Destroy(element->GetView());
  }

  std::string_view m_folder;
  LayerOf m_layer;
  std::string_view m_who;
};
