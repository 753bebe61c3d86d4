#pragma once
// HotAirMaterial: the draw effect named "UIHotAir", a heat haze. The image
// is cut into thin bands across the direction the air rises (m_angle,
// degrees from the image's x axis, 90 straight up) and each band is
// shifted sideways by a sine wave that climbs through the picture at
// 1.2 bands' worth of wavelength a second, so the picture shimmers like
// something seen over a hot road. The largest shift is m_magnitude x 10 %
// of the picture's smaller side (0.2: 2 %). Time is the game clock, so a
// paused game holds the haze still.
// A plain quad is cut into kBands bands; any other mesh (a distorted grid,
// nine slices) has its own vertices swayed.
#include "engine/render/Material.h"

class HotAirMaterial : public engine::Material {
 public:
  static constexpr const char* kName = "UIHotAir";
  static constexpr int kBands = 24;
  static constexpr float kDefaultMagnitude = 0.2f;
  static constexpr float kDefaultAngle = 90;

  HotAirMaterial();
  // Registers the material under kName with the engine's registry.
  static void Register();

  void Draw(engine::DrawContext& ctx, const engine::Texture* texture, const engine::Mesh& mesh) override;
  // The swayed mesh at game time t (what Draw draws), for tests and tools.
  void Sway(const engine::Mesh& mesh, double t, engine::Mesh& out) const;

 private:
  engine::Mesh m_swayed;
};
