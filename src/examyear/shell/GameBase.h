#pragma once
// GameBase: the base of every screen element (screens, windows, overlays,
// fixed bars). An element is a component on the top view of its layout; it
// is known by its type name (`Name`), which is also the last part of its
// layout path ("Prefabs/Windows/" + "Window_Inform").
//
// - m_content: the content rectangle set by the layout, the target of the
//   open and close animations (the element's own view when the layout sets
//   none). Its opacity is the alpha of an OpacityGroup on it.
// - m_sequence: the open or close animation that runs, if any. Kill() stops
//   it without completing it; the kinds restart it on every Open and Close.
// - Every element class names itself with a static TypeName, the exact class
//   name, which the directors use for their registries and layout paths:
//     static constexpr std::string_view TypeName = "Mission_Title";
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/OpacityGroup.h"

class GameBase : public engine::Component {
 public:
  static constexpr float SMOOTH_TIME = 0.5f;

  std::string Name;
  engine::Handle<engine::View> m_content;
  engine::SequencePtr m_sequence;

  // [SECTION] Virtual operations, in slot order
  // Once, right after the element is created.
  virtual void Init() {}
  // Shows (activates) the element; kinds add their opening animation.
  virtual void Open();
  // Does nothing here; kinds start their closing animation.
  virtual void Close() {}
  // Screens redraw from the run state.
  virtual void Refresh() {}
  // Stops m_sequence at once, without completing it.
  virtual void Kill();

  // Hides the element at once, without animation.
  void CloseWithNoTransition();
  // Attaches action as m_sequence's completion callback; returns the sequence
  // (null, and action dropped, when no sequence runs).
  engine::SequencePtr OnComplete(std::function<void()> action);

  // [SECTION] Helpers of the kinds
  engine::View* Content() const;
  // The OpacityGroup of the content (added when the layout has none).
  engine::OpacityGroup* ContentGroup() const;
  float ContentAlpha() const { return ContentGroup()->alpha; }
  // The OpacityGroup of the element's own view (added when missing).
  engine::OpacityGroup* OwnGroup() const;
  // Stops m_sequence and starts a new, empty one bound to this element.
  engine::SequencePtr RestartSequence();
  // A fade of an opacity group's alpha (bound to the group's life).
  static engine::TweenerPtr<float> Fade(engine::OpacityGroup* group, float alpha, float duration);

  // Builds the layout `folder + T::TypeName` as the last child of `layer` and
  // returns its T component. A missing layout, or one without a T on its top
  // view, is an error of the content: logged under `who`, nothing is left in
  // the layer, and the result is null.
  template <class T>
  static T* CreateElement(std::string_view folder, engine::View* layer, std::string_view who) {
    return CreateElementAs<T>(folder, T::TypeName, layer, who);
  }
  // The same by registry name: builds `folder + name` and returns the
  // component of type K (the element kind, say WindowBase) on its top view;
  // a layout without one is refused in the same way.
  template <class K>
  static K* CreateElementAs(std::string_view folder, std::string_view name, engine::View* layer, std::string_view who) {
    engine::View* view = InstantiateIn(folder, name, layer, who);
    if (!view) return nullptr;
    K* element = view->GetComponent<K>();
    if (!element) DiscardWithoutComponent(view, folder, name, who);
    return element;
  }

 private:
  static engine::View* InstantiateIn(std::string_view folder, std::string_view name, engine::View* layer,
                                     std::string_view who);
  static void DiscardWithoutComponent(engine::View* view, std::string_view folder, std::string_view name,
                                      std::string_view who);
};

// An element class with its static type name.
template <class T>
concept ElementType = std::is_base_of_v<GameBase, T> && requires {
  { T::TypeName } -> std::convertible_to<std::string_view>;
};

template <ElementType T>
std::string TypeNameOf() {
  return std::string(std::string_view(T::TypeName));
}
