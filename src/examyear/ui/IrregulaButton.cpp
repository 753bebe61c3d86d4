/*
 * Takes over touch testing from an Image and answers by the alpha of the pixel under the point.
 * Awake notes whether the image caught touches, OnEnable switches that off and OnDisable puts it
 * back, so Awake has to run first. HitTest asks the image itself, then AlphaAt, which maps the
 * point through the image's mesh to a texture coordinate and looks it up in a mask. Masks are read
 * from the picture file on first use and shared by all buttons through a cache.
 */
#include "examyear/ui/IrregulaButton.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/View.h"

namespace {

using AlphaMask = IrregulaButton::AlphaMask;

// The picture's alpha at the texture's pixel size, from its resource file.
std::shared_ptr<const AlphaMask> ReadMask(const engine::Texture& texture) {
  auto file = engine::Assets::Resolve(texture.key, {".svg", ".png"});
  if (!file) return nullptr;
  SDL_Surface* surface = nullptr;
  if (file->extension() == ".svg") {
    if (SDL_RWops* rw = SDL_RWFromFile(file->c_str(), "rb")) {
      surface = IMG_LoadSizedSVG_RW(rw, texture.width, texture.height);
      // The SVG loader leaves the stream open, so it is closed here whether or not loading worked.
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(file->c_str());
  }
  if (!surface) return nullptr;
  // RGBA32 means the byte order R, G, B, A on any platform, which is why the alpha is at offset 3
  // of each pixel below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  auto mask = std::make_shared<AlphaMask>();
  mask->width = rgba->w;
  mask->height = rgba->h;
  mask->alpha.resize(size_t(rgba->w) * size_t(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, not width x 4, because a surface may pad its rows.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) mask->alpha[size_t(y) * size_t(rgba->w) + size_t(x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return mask;
}

// Masks by texture key and pixel size; an unreadable picture is remembered
// (as null) so it is reported once.
std::shared_ptr<const AlphaMask> MaskOf(const engine::Texture& texture) {
  static std::map<std::string, std::shared_ptr<const AlphaMask>> cache;
  // The size is part of the key because an SVG is rasterised to it: the same picture at two sizes
  // gets two masks.
  std::string key = texture.key + "@" + std::to_string(texture.width) + "x" + std::to_string(texture.height);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mask = ReadMask(texture);
  if (!mask)
    engine::Log::Warning("[IrregulaButton] cannot read the alpha of \"" + texture.key +
                         "\": the whole rectangle catches touches");
  cache[key] = mask;
  return mask;
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line a-b the
// point lies.
float Cross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void IrregulaButton::Awake() {
  // Copied once: HitTest uses this copy, so a later change of alpahThreshold has no effect.
  m_threshold = alpahThreshold;
  engine::Image* image = GetView()->GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Warning("[IrregulaButton.Awake] no Image on \"" + GetView()->Path() + "\"");
    return;
  }
  m_image = image;
  // Must be read before OnEnable clears the flag, or the image's own setting would be lost.
  m_imageWasTarget = image->raycastTarget;
  m_setUp = true;
}

void IrregulaButton::OnEnable() {
  if (engine::Image* image = m_image.Get()) image->raycastTarget = false;
}

void IrregulaButton::OnDisable() {
  if (engine::Image* image = m_image.Get()) image->raycastTarget = m_imageWasTarget;
}

bool IrregulaButton::IsRaycastTarget() const {
  const engine::Image* image = m_image.Get();
  // An image that caught no touches before stays untouchable: m_imageWasTarget carries its setting
  // over.
  return m_setUp && image && m_imageWasTarget && image->IsActiveAndEnabled() && IsActiveAndEnabled();
}

bool IrregulaButton::HitTest(engine::Vec2 worldPoint) const {
  const engine::Image* image = m_image.Get();
  if (!image || !image->HitTest(worldPoint)) return false;
  return AlphaAt(worldPoint) >= m_threshold;
}

float IrregulaButton::AlphaAt(engine::Vec2 worldPoint) const {
  const engine::Image* image = m_image.Get();
  if (!image) return 0.0f;
  if (!image->sprite || !image->sprite->texture) return 1.0f;
  const engine::Texture& texture = *image->sprite->texture;
  auto mask = MaskOf(texture);
  if (!mask || mask->width <= 0 || mask->height <= 0) return 1.0f;

  // The point in the view's local space, then its texture coordinate on the
  // triangle of the image's mesh that contains it.
  const engine::View* view = image->GetView();
  // PopulateMesh is given the local rectangle, so the point is brought into the same space.
  engine::Vec3 local3 = view->LocalToWorld().InverseAffine().TransformPoint({worldPoint.x, worldPoint.y, 0});
  engine::Vec2 p{local3.x, local3.y};
  std::vector<engine::Vertex> vertices;
  std::vector<int> indices;
  image->PopulateMesh(view->LocalRect(), image->color, vertices, indices);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const engine::Vertex& a = vertices[size_t(indices[i])];
    const engine::Vertex& b = vertices[size_t(indices[i + 1])];
    const engine::Vertex& c = vertices[size_t(indices[i + 2])];
    float area = Cross(a.position, b.position, c.position);
    // A triangle with almost no area covers nothing and would make the divisions below blow up.
    if (std::fabs(area) < 1e-6f) continue;
    // Barycentric weights. Dividing by the signed area cancels the winding, so all three are
    // positive inside a triangle of either orientation.
    float wa = Cross(b.position, c.position, p) / area;
    float wb = Cross(c.position, a.position, p) / area;
    float wc = 1.0f - wa - wb;
    // The small tolerance keeps a point on an edge shared by two triangles from being missed by
    // both through rounding.
    const float eps = -1e-4f;
    if (wa < eps || wb < eps || wc < eps) continue;
    float u = wa * a.uv.x + wb * b.uv.x + wc * c.uv.x;
    float v = wa * a.uv.y + wb * b.uv.y + wc * c.uv.y;
    // At u = 1 a mask 64 pixels wide would give column 64; the clamp brings it back to 63.
    int x = std::clamp(int(std::floor(u * float(mask->width))), 0, mask->width - 1);
    int y = std::clamp(int(std::floor(v * float(mask->height))), 0, mask->height - 1);
    return float(mask->alpha[size_t(y) * size_t(mask->width) + size_t(x)]) / 255.0f;
  }
  return 0.0f;
}
