#pragma once
// Mesh: what a mesh effect builds for an image or a text effect moves for a
// label, in the view's local space (y up): vertices, their texture
// coordinates (0..1, y down), an 8-bit colour per vertex and triangles as
// index triples. Plain data, built and read without a renderer.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  // Each channel clamped to [0, 1], times 255, to the nearest integer
  // (halves to even: 0.5 / 255 reads 0, 1.5 / 255 reads 2).
  static Color32 From(Color c) {
    auto q = [](float v) {
      float s = std::clamp(v, 0.0f, 1.0f) * 255.0f;
      return static_cast<uint8_t>(std::nearbyint(s));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  std::vector<Color32> colors;
  std::vector<int> triangles;  // three indices per triangle

  void Clear() {
    vertices.clear();
    uvs.clear();
    colors.clear();
    triangles.clear();
  }
  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  void AddVertex(Vec3 position, Vec2 uv, Color32 color) {
    vertices.push_back(position);
    uvs.push_back(uv);
    colors.push_back(color);
  }
  void AddTriangle(int a, int b, int c) {
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
  }
  // Every list as long as the vertices and every index inside them.
  bool Valid() const {
    if (uvs.size() != vertices.size() || colors.size() != vertices.size() || triangles.size() % 3 != 0) return false;
    for (int i : triangles)
      if (i < 0 || i >= VertexCount()) return false;
    return true;
  }
};

}  // namespace engine
