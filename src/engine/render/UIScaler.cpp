/*
 * Derives one scale, a canvas size and an offset from the screen and design sizes. Each setter
 * ends in Recompute, so both conversions just read current results. They share the same scale and
 * offset and thus undo each other.
 */
#include "engine/render/UIScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

UIScaler& UIScaler::Main() {
  static UIScaler scaler;
  return scaler;
}

void UIScaler::SetDesignSize(Vec2 size) {
  // Recompute divides by this size, so a zero or negative one is dropped.
  if (size.x > 0 && size.y > 0) m_design = size;
  Recompute();
}

void UIScaler::SetMatch(float match) {
  m_match = std::clamp(match, 0.0f, 1.0f);
  Recompute();
}

void UIScaler::SetScreenSize(int width, int height) {
  // A minimised window reports 0: keep the last usable size.
  if (width > 0 && height > 0) m_screen = {float(width), float(height)};
  Recompute();
}

void UIScaler::SetFit(bool fit) {
  m_fit = fit;
  Recompute();
}

void UIScaler::Recompute() {
  if (m_fit) {
    m_scale = std::min(m_screen.x / m_design.x, m_screen.y / m_design.y);
    m_canvas = m_design;
    m_offset = (m_screen - m_design * m_scale) * 0.5f;
    return;
  }
  m_offset = {0, 0};
  float logW = std::log2(m_screen.x / m_design.x);
  float logH = std::log2(m_screen.y / m_design.y);
  // On the default design at match 0.5, a 2160 x 960 screen gives logs 1 and -1, hence scale 1.
  m_scale = std::exp2(logW + (logH - logW) * m_match);
  m_canvas = m_screen / m_scale;
}

Vec2 UIScaler::WindowToDesign(Vec2 p) const {
  return {(p.x - m_offset.x) / m_scale, m_canvas.y - (p.y - m_offset.y) / m_scale};
}

Vec2 UIScaler::DesignToWindow(Vec2 d) const {
  return {d.x * m_scale + m_offset.x, (m_canvas.y - d.y) * m_scale + m_offset.y};
}

float UIScaler::MatchForScreen(int width, int height, float authoredMatch) {
  if (height <= 0) return authoredMatch;
  double ratio = double(width) / double(height);
  if (ratio > 0.6) return 1;
  if (ratio < 0.5) return 0;
  return authoredMatch;
}

}  // namespace engine
