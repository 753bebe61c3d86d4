#pragma once
// EffectGallery: a debug screen showing every visual effect at 1080 x 1920
// on the start background, one panel per effect:
// - 12 wobbling images (ImageDistort): the nine subject emblems and three
//   other pictures, some with their own grid and strength;
// - 12 frame animations (PlayKeyframeImage): six rising suns (8 pictures)
//   and six star banners (the school rank's 0 to 10 stars) at different
//   speeds, forward and backward, looping and once;
// - 6 labels bent along circles (CircleText), arches and one bowl;
// - 6 pictures spinning about the vertical axis (Rotate);
// - 2 pictures under the heat haze (UIHotAir).
// Opened by the program's --gallery. SetEffectsPaused stops the effects'
// per-frame work (the same screen, standing still) for side-by-side
// measurements.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class View;
}  // namespace engine

class ImageDistort;
class PlayKeyframeImage;
class CircleText;
class Rotate;
class UIHotAir;

class EffectGallery : public engine::Component {
 public:
  // Builds the gallery as the last child of parent, stretched over it. The
  // heat-haze material is registered first if nobody has.
  static EffectGallery* Build(engine::View* parent);

  std::vector<engine::Handle<ImageDistort>> distorts;
  std::vector<engine::Handle<PlayKeyframeImage>> animations;
  std::vector<engine::Handle<CircleText>> bends;
  std::vector<engine::Handle<Rotate>> spins;
  std::vector<engine::Handle<UIHotAir>> hazes;

  void SetEffectsPaused(bool paused);

 private:
  static EffectGallery* Populate(engine::View* root);
};
