#pragma once
// OpacityGroup: fades and gates a whole subtree.
// - alpha multiplies down the tree (the renderer multiplies every enabled
//   group's Alpha() on the path from the root into the drawn opacity);
// - interactable = false makes every button and text input below ignore
//   touches (they still catch them, so nothing behind reacts either);
// - blocksRaycasts = false lets touches pass through the subtree's targets
//   to whatever lies behind.
// A disabled group has no effect.
#include "engine/input/TouchBlocker.h"
#include "engine/input/TouchBlocker.h"
#include "engine/render/IOpacity.h"
#include "engine/scene/Component.h"

namespace engine {

class View;

class OpacityGroup : public Component, public IOpacity, public ITouchBlocker {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float Alpha() const override { return alpha; }
  void SetAlpha(float a) { alpha = a; }  // for fade tweens
  bool BlocksRaycasts() const override { return blocksRaycasts; }
  bool Interactable() const override { return interactable; }

  // The product of the alpha of the enabled groups on the view and above it.
  static float AlphaAt(const View* view);
  // False when an enabled group on the view or above it is not interactable.
  static bool InteractableAt(const View* view);
  // False when an enabled group on the view or above it does not block raycasts.
  static bool BlocksRaycastsAt(const View* view);
};

}  // namespace engine
