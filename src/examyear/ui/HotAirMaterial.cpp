#include "examyear/ui/HotAirMaterial.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/time/Time.h"

using namespace engine;

HotAirMaterial::HotAirMaterial() : Material(kName) {
  SetFloat("m_magnitude", kDefaultMagnitude);
  SetFloat("m_angle", kDefaultAngle);
}

void HotAirMaterial::Register() {
  Materials::Register(kName, [] { return std::make_shared<HotAirMaterial>(); });
}

void HotAirMaterial::Sway(const Mesh& mesh, double t, Mesh& out) const {
  out.Clear();
  if (mesh.vertices.empty()) return;
  // A plain quad (corners bottom-left, top-left, top-right, bottom-right)
  // becomes bands, so the wave has vertices to move.
  if (mesh.vertices.size() == 4 && mesh.triangles.size() == 6) {
    const Vec3* p = mesh.vertices.data();
    const Vec2* uv = mesh.uvs.data();
    for (int b = 0; b <= kBands; ++b) {
      const float f = float(b) / float(kBands);
      // Left edge from corner 0 up to 1, right edge from 3 up to 2.
      out.AddVertex(Vec3::Lerp(p[0], p[1], f), Vec2::Lerp(uv[0], uv[1], f), mesh.colors[0]);
      out.AddVertex(Vec3::Lerp(p[3], p[2], f), Vec2::Lerp(uv[3], uv[2], f), mesh.colors[3]);
      if (b == 0) continue;
      const int a = 2 * (b - 1);
      out.AddTriangle(a, a + 2, a + 3);
      out.AddTriangle(a, a + 3, a + 1);
    }
  } else {
    out = mesh;
  }
  float x0 = out.vertices[0].x, x1 = x0, y0 = out.vertices[0].y, y1 = y0;
  for (const Vec3& v : out.vertices) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  const float w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  const float angle = GetFloat("m_angle", kDefaultAngle) * kDeg2Rad;
  const Vec2 rise{std::cos(angle), std::sin(angle)}, across{-rise.y, rise.x};
  const float amplitude = GetFloat("m_magnitude", kDefaultMagnitude) * 0.1f * std::min(w, h);
  // Distance along the rise from the picture's lower-left corner; three
  // waves fit in the extent along it, climbing at 1.2 waves a second.
  const float extent = std::fabs(rise.x) * w + std::fabs(rise.y) * h;
  const float waveLength = extent / 3;
  const double phase = t * 1.2 * 2 * kPi;
  for (Vec3& v : out.vertices) {
    const float along = (v.x - x0) * rise.x + (v.y - y0) * rise.y;
    // Two waves of different lengths so the shimmer does not look mechanical.
    const double s = 2 * kPi * along / waveLength - phase;
    const float shift = amplitude * float(0.75 * std::sin(s) + 0.25 * std::sin(2.3 * s + 1.7));
    v.x += across.x * shift;
    v.y += across.y * shift;
  }
}

void HotAirMaterial::Draw(DrawContext& ctx, const Texture* texture, const Mesh& mesh) {
  Sway(mesh, Time::Now(), m_swayed);
  DrawPlain(ctx, texture, m_swayed);
}
