#pragma once
// Graphic: the base of every drawable component (image, label, rich label,
// particles). The renderer walks the active tree in order (parent before
// children, siblings in order) and calls Draw on each enabled Graphic with a
// DrawContext that carries the view's world matrix and the opacity inherited
// from OpacityGroup components above it. A Graphic is also a touch target
// (see engine/input/Raycast.h) when raycastTarget is set.
#include <cstdint>
#include <vector>

#include "engine/input/Raycast.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

struct Vertex {
  Vec2 position;  // design space, y up
  Color color;
  Vec2 uv;        // texture space 0..1, y down
};

// Positions given to DrawQuad and DrawMesh are world design coordinates
// (apply ctx.world to local geometry first, or use DrawLocalQuad). The
// context multiplies `alpha` into every colour itself: a Graphic passes its
// own colour, not one already faded.
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  // A textured quad given by its four design-space corners in the order
  // bottom-left, top-left, top-right, bottom-right. texture may be null
  // (a solid quad). uv of the sprite region maps onto the corners:
  // (u0, v1) bottom-left, (u0, v0) top-left, (u1, v0) top-right, (u1, v1) bottom-right.
  virtual void DrawQuad(const Texture* texture, const Vec3 corners[4], float u0, float v0, float u1, float v1,
                        Color tint) = 0;
  // A triangle mesh in design space.
  virtual void DrawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) = 0;
  // A quad over a rectangle in the view's local space, through ctx.world.
  void DrawLocalQuad(const Texture* texture, const Rect& local, float u0, float v0, float u1, float v1,
                     Color tint) {
    Vec3 c[4] = {world.TransformPoint({local.x, local.y, 0}),
                 world.TransformPoint({local.x, local.y + local.height, 0}),
                 world.TransformPoint({local.x + local.width, local.y + local.height, 0}),
                 world.TransformPoint({local.x + local.width, local.y, 0})};
    DrawQuad(texture, c, u0, v0, u1, v1, tint);
  }
  // The view being drawn: its local-to-world matrix and its local rectangle.
  Mat4 world;
  Rect localRect;
  // Product of the alpha of every OpacityGroup above (and on) the view.
  float alpha = 1;
};

class Graphic : public Component, public IRaycastable {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  virtual void Draw(DrawContext& ctx) = 0;
  // What a first Draw would need that Draw itself may skip (a label with
  // no text yet opens its font): done ahead of showing (DrawAhead).
  virtual void Prepare() {}

  // Touch target: the view's rectangle (through its full transform).
  bool IsRaycastTarget() const override { return raycastTarget && IsActiveAndEnabled(); }
  bool HitTest(Vec2 worldPoint) const override;
};

}  // namespace engine
