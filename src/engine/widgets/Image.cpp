/*
 * Turns a sprite's settings into triangles and draws them by one of two routes. PopulateMesh is
 * the common source: it appends a plain quad, nine patches or a partial fill in local space. With
 * no effect and no material, Draw maps those vertices to world space in place and submits them.
 * Otherwise BuildMesh copies them into a cached local mesh, lets the effect change it, and
 * Material draws the result. Both routes use m_vertices and m_indices as scratch space and clear
 * them first.
 */
#include "engine/widgets/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/View.h"

namespace engine {
namespace {

struct Uv {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the top (texture y down)
};

// Corners go in as bottom-left, top-left, top-right, bottom-right. Positions have y up and
// textures y down, so min.y pairs with vBottom. Indices start from the present vertex count, so
// quads can be appended one after another.
void AddQuad(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 min, Vec2 max, float u0, float vTop, float u1,
             float vBottom, Color c) {
  int base = static_cast<int>(v.size());
  v.push_back({{min.x, min.y}, c, {u0, vBottom}});
  v.push_back({{min.x, max.y}, c, {u0, vTop}});
  v.push_back({{max.x, max.y}, c, {u1, vTop}});
  v.push_back({{max.x, min.y}, c, {u1, vBottom}});
  for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
}

// The rectangle fitted inside r with the aspect w:h, centred.
Rect FitAspect(const Rect& r, float w, float h) {
  // A side of zero or less has no usable aspect and would divide by zero below, so the rectangle
  // comes back unchanged.
  if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = w / h;
  // A 200x100 rectangle and a square sprite give 2 > 1, so the width becomes 100 and x moves in by
  // 50.
  if (r.width / r.height > aspect) {
    float nw = r.height * aspect;
    return {r.x + (r.width - nw) / 2, r.y, nw, r.height};
  }
  float nh = r.width / aspect;
  return {r.x, r.y + (r.height - nh) / 2, r.width, nh};
}

void Sliced(const Rect& r, const Uv& uv, Vec2 spriteSize, ImageBorder b, Color c, std::vector<Vertex>& v,
            std::vector<int>& idx) {
  // Borders shrink evenly when the rectangle cannot hold them.
  float sx = b.left + b.right > r.width && b.left + b.right > 0 ? r.width / (b.left + b.right) : 1;
  float sy = b.bottom + b.top > r.height && b.bottom + b.top > 0 ? r.height / (b.bottom + b.top) : 1;
  // With borders of 20 and 40 in a width of 30, sx is 0.5: both inner edges land at r.x + 10 and
  // the middle column vanishes.
  float xs[4] = {r.x, r.x + b.left * sx, r.x + r.width - b.right * sx, r.x + r.width};
  float ys[4] = {r.y, r.y + b.bottom * sy, r.y + r.height - b.top * sy, r.y + r.height};
  float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
  float sw = spriteSize.x > 0 ? spriteSize.x : 1, sh = spriteSize.y > 0 ? spriteSize.y : 1;
  // These cuts use the unshrunk borders, so a squeezed border still shows its whole strip of the
  // sprite. Scaling by du keeps them inside the sprite's own region of the texture.
  float us[4] = {uv.u0, uv.u0 + du * b.left / sw, uv.u1 - du * b.right / sw, uv.u1};
  // Texture v grows downwards: the bottom row of the rectangle is the largest v.
  float vs[4] = {uv.v1, uv.v1 - dv * b.bottom / sh, uv.v0 + dv * b.top / sh, uv.v0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Skips columns and rows without area, such as those of a zero border or a middle squeezed
      // away.
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      AddQuad(v, idx, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, us[col], vs[row + 1], us[col + 1], vs[row], c);
    }
}

// A point of the unit square's boundary in direction angle (radians) from its centre.
Vec2 SquareBoundary(float angle) {
  float cx = std::cos(angle), cy = std::sin(angle);
  // Dividing by the larger component pushes the circle's point out to the square: 45 degrees gives
  // (1, 1), the top-right corner. The larger one is never below about 0.7, so the division holds.
  float m = std::max(std::fabs(cx), std::fabs(cy));
  // Snap the rounding of cos/sin, so edges meet the rectangle's exactly.
  auto unit = [](float t) {
    float n = 0.5f + 0.5f * t;
    for (float exact : {0.0f, 0.5f, 1.0f})
      if (std::fabs(n - exact) < 1e-5f) return exact;
    return n;
  };
  return {unit(cx / m), unit(cy / m)};
}

void Radial(const Rect& r, const Uv& uv, FillOrigin origin, float amount, bool clockwise, Color c,
            std::vector<Vertex>& v, std::vector<int>& idx) {
  static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  // The origin is a plain int, so it is clamped before it indexes the table.
  float start = kStart[std::clamp(origin, 0, 3)];
  float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  // Angles of the fan: start, the square's corners passed on the way, end.
  std::vector<float> angles{start};
  // The square's corners lie at pi/4 + k * pi/2; add those strictly inside the sweep.
  const float q = kPi / 2, c0 = kPi / 4;
  if (clockwise) {
    // From the bottom with amount 0.25, (start - c0) / q is -1.5, so k starts at -2: the corner at
    // -3pi/4, pi/4 into a sweep of pi/2. The next lies 3pi/4 away and stops the loop. Without
    // these corners a triangle would cut straight across the rectangle's corner.
    for (float k = std::ceil((start - c0) / q) - 1; start - (c0 + k * q) < -sweep; k -= 1) angles.push_back(c0 + k * q);
  } else {
    for (float k = std::floor((start - c0) / q) + 1; (c0 + k * q) - start < sweep; k += 1) angles.push_back(c0 + k * q);
  }
  angles.push_back(start + sweep);
  auto vertexAt = [&](Vec2 n) {
    return Vertex{{r.x + n.x * r.width, r.y + n.y * r.height},
                  c,
                  {uv.u0 + n.x * (uv.u1 - uv.u0), uv.v1 - n.y * (uv.v1 - uv.v0)}};
  };
  int centre = static_cast<int>(v.size());
  v.push_back(vertexAt({0.5f, 0.5f}));
  for (float a : angles) v.push_back(vertexAt(SquareBoundary(a)));
  // Angle k sits at vertex centre + 1 + k, so each triangle joins the centre to angles k - 1 and
  // k.
  for (size_t k = 1; k < angles.size(); ++k) {
    idx.push_back(centre);
    idx.push_back(centre + static_cast<int>(k));
    idx.push_back(centre + static_cast<int>(k) + 1);
  }
}

}  // namespace

void Image::SetTexture(TexturePtr texture, Vec2 nativeSize) {
  if (!texture) {
    sprite.reset();
    return;
  }
  auto s = std::make_shared<Sprite>();
  s->width = nativeSize.x > 0 ? nativeSize.x : static_cast<float>(texture->width);
  s->height = nativeSize.y > 0 ? nativeSize.y : static_cast<float>(texture->height);
  s->name = texture->key;
  // Moved last, because the size and name above are still read through texture.
  s->texture = std::move(texture);
  sprite = std::move(s);
}

void Image::SetNativeSize() {
  if (sprite && GetView()) GetView()->SetSize({sprite->width, sprite->height});
}

void Image::PopulateMesh(const Rect& rect, Color c, std::vector<Vertex>& v, std::vector<int>& idx) const {
  Uv uv;
  // Without a sprite the rectangle stands in for its size, which keeps the divisions in Sliced
  // meaningful.
  Vec2 size{rect.width, rect.height};
  if (sprite) {
    uv = {sprite->u0, sprite->v0, sprite->u1, sprite->v1};
    size = {sprite->width, sprite->height};
  }
  Rect r = rect;
  if (preserveAspect && type != ImageType::Sliced && sprite) r = FitAspect(rect, size.x, size.y);
  switch (type) {
    case ImageType::Simple:
      AddQuad(v, idx, r.Min(), r.Max(), uv.u0, uv.v0, uv.u1, uv.v1, c);
      break;
    case ImageType::Sliced:
      Sliced(r, uv, size, border, c, v, idx);
      break;
    case ImageType::Filled: {
      float amount = std::clamp(fillAmount, 0.0f, 1.0f);
      if (amount <= 0) break;
      if (fillMethod == FillMethod::Radial360) {
        Radial(r, uv, fillOrigin, amount, fillClockwise, c, v, idx);
        break;
      }
      bool horizontal = fillMethod == FillMethod::Horizontal;
      bool fromFar = fillOrigin == 1;  // right or top
      Vec2 mn = r.Min(), mx = r.Max();
      float u0 = uv.u0, u1 = uv.u1, vt = uv.v0, vb = uv.v1;
      if (horizontal) {
        // Position and texture are cut by the same share, so the sprite is uncovered and not
        // squeezed: at 0.25 of a 200 wide rectangle filled from the right, the quad is the last 50
        // units with the last quarter of u.
        float cut = r.width * amount, du = (uv.u1 - uv.u0) * amount;
        if (fromFar) { mn.x = mx.x - cut; u0 = u1 - du; } else { mx.x = mn.x + cut; u1 = u0 + du; }
      } else {
        float cut = r.height * amount, dv = (uv.v1 - uv.v0) * amount;
        if (fromFar) { mn.y = mx.y - cut; vb = vt + dv; } else { mx.y = mn.y + cut; vt = vb - dv; }
      }
      AddQuad(v, idx, mn, mx, u0, vt, u1, vb, c);
      break;
    }
  }
}

void Image::SetMeshEffect(IMeshEffect* effect) {
  m_effect = effect;
  m_meshDirty = true;
}

void Image::SetMaterial(MaterialPtr material) {
  m_material = std::move(material);
  m_meshDirty = true;
}

const Mesh& Image::BuildMesh(const Rect& rect) {
  // The sprite is compared by address only, and the effect's own state is not in the key. Changing
  // either in place needs SetMeshDirty to be seen.
  MeshKey key{rect,           color,      sprite.get(), type,       preserveAspect, fillClockwise,
              {border.left, border.bottom, border.right, border.top}, fillMethod, fillOrigin,   fillAmount};
  if (!m_meshDirty && key == m_meshKey) return m_mesh;
  // Cleared before the effect runs, so a SetMeshDirty made during ModifyMesh still causes a
  // rebuild on the next call.
  m_meshDirty = false;
  m_meshKey = key;
  ++m_meshBuilds;
  m_mesh.Clear();
  m_vertices.clear();
  m_indices.clear();
  PopulateMesh(rect, color, m_vertices, m_indices);
  for (const auto& v : m_vertices) m_mesh.AddVertex(Vec3(v.position), v.uv, Color32::From(v.color));
  m_mesh.triangles = m_indices;
  if (m_effect) {
    m_effect->ModifyMesh(*this, rect, m_mesh);
    if (!m_mesh.Valid()) {
      std::string line = "[Image.BuildMesh] the mesh effect's mesh does not hold together (";
      line += std::to_string(m_mesh.vertices.size());
      line += " vertices, ";
      line += std::to_string(m_mesh.triangles.size());
      line += " indices); drawn as nothing";
      Log::Error(line);
      m_mesh.Clear();
    }
  }
  return m_mesh;
}

void Image::Draw(DrawContext& ctx) {
  // The context applies the inherited opacity; it only tells us to skip.
  const Color tint = color;
  if (tint.a * ctx.alpha <= 0) return;
  if (m_effect || m_material) {
    const Mesh& mesh = BuildMesh(ctx.localRect);
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    if (m_material)
      m_material->Draw(ctx, texture, mesh);
    else
      Material::DrawPlain(ctx, texture, mesh);
    return;
  }
  m_vertices.clear();
  m_indices.clear();
  PopulateMesh(ctx.localRect, tint, m_vertices, m_indices);
  if (m_indices.empty()) return;
  for (auto& vx : m_vertices) vx.position = ctx.world.TransformPoint(Vec3(vx.position)).XY();
  // Only sprites covering their whole texture qualify, since the drawn box is compared with the
  // full texture size.
  if (type != ImageType::Sliced && sprite && sprite->texture && sprite->u0 == 0 && sprite->v0 == 0 &&
      sprite->u1 == 1 && sprite->v1 == 1) {
    // Shown much larger than rasterised: the store draws it again at this size.
    float x0 = m_vertices[0].position.x, x1 = x0, y0 = m_vertices[0].position.y, y1 = y0;
    for (const auto& vx : m_vertices) {
      x0 = std::min(x0, vx.position.x), x1 = std::max(x1, vx.position.x);
      y0 = std::min(y0, vx.position.y), y1 = std::max(y1, vx.position.y);
    }
    const float ppu = UIScaler::Main().PixelsPerUnit();
    // A box 100 units wide at 2 pixels per unit needs 200 pixels; a 160 pixel texture allows 184,
    // so a larger one is requested.
    if ((x1 - x0) * ppu > float(sprite->texture->width) * 1.15f || (y1 - y0) * ppu > float(sprite->texture->height) * 1.15f)
      Assets::WantPixels(sprite->texture, (x1 - x0) * ppu, (y1 - y0) * ppu);
  }
  ctx.DrawMesh(sprite ? sprite->texture.get() : nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()),
               m_indices.data(), static_cast<int>(m_indices.size()));
}

}  // namespace engine
