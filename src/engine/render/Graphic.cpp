#include "engine/render/Graphic.h"

#include <cmath>

#include "engine/scene/View.h"

namespace engine {
namespace {
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

bool Graphic::HitTest(Vec2 p) const {
  const View* v = GetView();
  if (!v) return false;
  Vec3 c[4];
  v->WorldCorners(c);
  // A quad seen edge-on (a card turned 90 degrees) catches nothing.
  if (std::fabs(Cross(c[0].XY(), c[1].XY(), c[2].XY())) < 1e-4f) return false;
  // Inside the (convex, possibly mirrored) quad: all edge crosses share a sign.
  float s0 = Cross(c[0].XY(), c[1].XY(), p), s1 = Cross(c[1].XY(), c[2].XY(), p);
  float s2 = Cross(c[2].XY(), c[3].XY(), p), s3 = Cross(c[3].XY(), c[0].XY(), p);
  bool neg = s0 < 0 || s1 < 0 || s2 < 0 || s3 < 0;
  bool pos = s0 > 0 || s1 > 0 || s2 > 0 || s3 > 0;
  return !(neg && pos);
}
}  // namespace engine
