#pragma once
// Rotate: spins its element about the vertical (y) axis at 100 degrees a
// second; the renderer's flat projection shows it narrowing to an edge and
// mirrored past 90 degrees, like a coin turning. The element's three angles
// are taken on the first frame and applied every frame; the y angle is
// kept in [0, 360).
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100;

  const engine::Vec3& Angles() const { return m_angles; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 m_angles;
};
