#pragma once
// UIHotAir: gives the image of its element the heat-haze material. On its
// first frame, when it has no material yet, it takes ref_mat when set,
// otherwise the material at the resource path "UIHotAir"; it hands it to
// the image, which draws through it from then on. No material found: the
// image stays plain (the store warns once).
// m_magnitude and m_angle are the material's own parameters (see
// HotAirMaterial); they are kept here as authored and not read.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class UIHotAir : public engine::Component {
 public:
  static constexpr const char* kMaterialPath = "UIHotAir";

  engine::MaterialPtr m_material;
  engine::MaterialPtr ref_mat;
  float m_magnitude = 0.2f;
  float m_angle = 90;

 protected:
  void Start() override;
  void Update() override;
};
