#pragma once
// IrregulaButton: lets taps pass through the transparent parts of an
// irregular picture. When the element first becomes active it takes over
// the touch target of the Image on its view: from then on a touch hits the
// element only where the picture's alpha is at least alpahThreshold (0.5).
// - The alpha is read from the picture's own file (the SVG rasterised at the
//   texture's pixel size, or the PNG), so it matches what is drawn; the
//   point is mapped through the image's mesh, so sliced, filled and
//   aspect-fitted images are tested where they are drawn.
// - An image with no sprite, or whose picture file cannot be read (a
//   warning says so), is hit on its whole rectangle.
// - While this component is disabled the image catches touches as before.
// The Image must be on the view when the element first becomes active
// (add it before this component).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/Raycast.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Image.h"

class IrregulaButton : public engine::Component, public engine::IRaycastable {
 public:
  float alpahThreshold = 0.5f;

  bool IsRaycastTarget() const override;
  bool HitTest(engine::Vec2 worldPoint) const override;

  // The alpha (0..1) of the image's picture under a design-space point;
  // 1 where the image has no readable picture, 0 off the drawn mesh.
  float AlphaAt(engine::Vec2 worldPoint) const;

  struct AlphaMask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // row-major, top row first
  };

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::Image> m_image;
  bool m_imageWasTarget = false;
  bool m_setUp = false;
  float m_threshold = 0.5f;
};
