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
// A mesh effect (IMeshEffect, e.g. a wobbling grid) replaces or moves the
// mesh: it is built without a renderer (BuildMesh) and kept until the
// effect marks it dirty or the rectangle, colour or sprite change. A
// material (a named draw effect) draws the mesh its own way.
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Image;

// Builds an image's mesh: gets the image's own mesh (local space) and may
// move or replace it. The image calls it only when its mesh is rebuilt.
class IMeshEffect {
 public:
  virtual ~IMeshEffect() = default;
  virtual void ModifyMesh(const Image& image, const Rect& rect, Mesh& mesh) = 0;
};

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

  // The mesh effect (not owned; the effect takes itself off before it goes).
  void SetMeshEffect(IMeshEffect* effect);
  IMeshEffect* MeshEffect() const { return m_effect; }
  // The mesh is built again before it is next drawn or asked for.
  void SetMeshDirty() { m_meshDirty = true; }
  // The mesh for a rectangle (the view's local one when drawn): cached, and
  // rebuilt when marked dirty or the rectangle, colour, sprite or any of the
  // settings above changed.
  // An effect's mesh with an index outside its vertices is dropped (error).
  const Mesh& BuildMesh(const Rect& rect);
  int MeshBuilds() const { return m_meshBuilds; }

  // The draw effect; null draws plainly. Setting one asks for a redraw.
  void SetMaterial(MaterialPtr material);
  const MaterialPtr& GetMaterial() const { return m_material; }

 private:
  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
  IMeshEffect* m_effect = nullptr;
  MaterialPtr m_material;
  Mesh m_mesh;
  bool m_meshDirty = true;
  int m_meshBuilds = 0;
  // What the image's own mesh depends on: a change rebuilds it.
  struct MeshKey {
    Rect rect;
    Color color;
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false, fillClockwise = true;
    float border[4] = {0, 0, 0, 0};
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1;
    bool operator==(const MeshKey&) const = default;
  } m_meshKey;
};

}  // namespace engine
