#pragma once
// Image: draws a sprite (or a plain colour when it has none) over its view's
// rectangle, tinted by color and the inherited opacity.
// - Simple: the sprite stretched over the rectangle (or fitted inside it
//   with preserveAspect);
// - Sliced: nine patches; the borders (design units of the sprite) keep their
//   size, the middle stretches; borders shrink evenly when the rectangle is
//   smaller than they are;
// - Filled: only a fillAmount (0..1) part is drawn, cut horizontally,
//   vertically or radially (a clock hand sweeping from fillOrigin), for
//   progress bars and roulette highlights.
// PopulateMesh is virtual so effects can deform the mesh.
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

struct ImageBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  ImageBorder border;  // for Sliced
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  // The whole texture as the sprite; nativeSize in design units (the
  // texture's pixel size when zero).
  void SetTexture(TexturePtr texture, Vec2 nativeSize = {0, 0});
  // Sizes the view to the sprite's native size.
  void SetNativeSize();

  void Draw(DrawContext& ctx) override;
  // Vertices in the view's local space (the DrawContext maps them to world).
  virtual void PopulateMesh(const Rect& rect, Color tint, std::vector<Vertex>& vertices,
                            std::vector<int>& indices) const;

 private:
  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
};

}  // namespace engine
