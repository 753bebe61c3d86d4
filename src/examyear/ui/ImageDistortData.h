#pragma once
// ImageDistortData: the settings of the wobbling image (ImageDistort) on the
// same element: grid vertices per row and rows, the frames between two new
// targets of a vertex (upper bound, excluded) and the largest displacement
// in view units. Read as Horizon, Vertical, Frequency, Strength; the
// wobble itself clamps values it cannot use (see ImageDistort).
#include "engine/scene/Component.h"

class ImageDistortData : public engine::Component {
 public:
  int m_horizon = 20;
  int m_vertical = 8;
  int m_frequency = 1000;
  float m_strength = 5;

  int Horizon() const { return m_horizon; }
  int Vertical() const { return m_vertical; }
  int Frequency() const { return m_frequency; }
  float Strength() const { return m_strength; }
};
