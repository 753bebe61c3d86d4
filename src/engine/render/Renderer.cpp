#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/log/Log.h"
#include "engine/render/IOpacity.h"
#include "engine/scene/View.h"

namespace engine {
namespace {
Renderer* g_main = nullptr;
uint32_t g_generation = 1;

Uint8 Channel(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(Color c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)}; }

// SDL 2.26's software triangle blitter overflows its fixed-point maths on
// big textured triangles (about: twice the pixel area x the texture's larger
// side beyond 2^29), reading outside the texture: garbage stripes or a
// crash. On the software renderer such triangles are split at their longest
// edge until each piece is safely small.
constexpr double kSoftwareTriangleLimit = double(1 << 27);

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

void SplitTriangle(std::vector<SDL_Vertex>& vs, std::vector<int>& out, int a, int b, int c, double texSide, int depth) {
  const SDL_FPoint p = vs[a].position, q = vs[b].position, r = vs[c].position;
  const double area2 = std::abs(double(q.x - p.x) * (r.y - p.y) - double(q.y - p.y) * (r.x - p.x));
  if (area2 * texSide <= kSoftwareTriangleLimit || depth > 12) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  auto len2 = [](SDL_FPoint u, SDL_FPoint v) { return double(u.x - v.x) * (u.x - v.x) + double(u.y - v.y) * (u.y - v.y); };
  const double ab = len2(p, q), bc = len2(q, r), ca = len2(r, p);
  // Split the longest edge: name its ends a and b, the opposite corner c.
  if (bc > ab && bc >= ca) std::tie(a, b, c) = std::make_tuple(b, c, a);
  else if (ca > ab && ca > bc) std::tie(a, b, c) = std::make_tuple(c, a, b);
  vs.push_back(Midpoint(vs[a], vs[b]));
  const int m = int(vs.size()) - 1;
  SplitTriangle(vs, out, a, m, c, texSide, depth + 1);
  SplitTriangle(vs, out, m, b, c, texSide, depth + 1);
}

bool IsSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, UIScaler* scaler) : m_sdl(sdl), m_scaler(scaler) {
  ++g_generation;
  g_main = this;
  SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
  m_software = IsSoftware(m_sdl);
  m_vertices.reserve(4096);
  m_indices.reserve(6144);
}

Renderer::~Renderer() {
  if (g_main == this) g_main = nullptr;
  // SDL frees the renderer's textures with it; textures still held become inert.
  ++g_generation;
  if (m_sdl) SDL_DestroyRenderer(m_sdl);
}

Renderer* Renderer::Main() { return g_main; }
uint32_t Renderer::Generation() { return g_generation; }

SDL_Texture* Renderer::MakeSdlTexture(SDL_Surface* surface, const std::string& key) {
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(m_sdl, surface);
  if (!t) {
    Log::Error("[Renderer.CreateTexture] " + key + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

TexturePtr Renderer::CreateTexture(SDL_Surface* surface, std::string key) {
  SDL_Texture* t = MakeSdlTexture(surface, key);
  if (!t) return nullptr;
  return std::make_shared<Texture>(t, surface->w, surface->h, std::move(key));
}

void Renderer::Clear() {
  if (m_recording) {
    m_record.clear = m_clear;
    m_record.calls.clear();
    m_record.vertices.clear();
    m_record.indices.clear();
    m_stats = {};
    return;
  }
  SDL_SetRenderDrawColor(m_sdl, Channel(m_clear.r), Channel(m_clear.g), Channel(m_clear.b), Channel(m_clear.a));
  SDL_RenderClear(m_sdl);
  m_stats = {};
}

void Renderer::DrawTree(View* root) {
  if (!root) return;
  DrawView(root, Mat4::Identity(), Rect{}, 1.0f);
  Flush();
}

DrawContext& Renderer::Immediate() {
  world = Mat4::Identity();
  const Vec2 canvas = m_scaler->CanvasSize();
  localRect = Rect{0, 0, canvas.x, canvas.y};
  alpha = 1;
  return *this;
}

void Renderer::DrawScreenCover(const Sprite* sprite, Color tint) {
  if (!sprite || !sprite->texture || !sprite->texture->Sdl()) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const Texture* t = sprite->texture.get();
  const float sw = float(t->width) * (sprite->u1 - sprite->u0), sh = float(t->height) * (sprite->v1 - sprite->v0);
  if (sw <= 0 || sh <= 0) return;
  // The part of the sprite that shows: its centre, in the screen's shape.
  const float k = std::max(float(w) / sw, float(h) / sh);
  const float du = (sprite->u1 - sprite->u0) * (1 - float(w) / (sw * k)) / 2;
  const float dv = (sprite->v1 - sprite->v0) * (1 - float(h) / (sh * k)) / 2;
  const float u0 = sprite->u0 + du, u1 = sprite->u1 - du, v0 = sprite->v0 + dv, v1 = sprite->v1 - dv;
  Use(t);
  const SDL_Color col = ToSdl(tint, 1);
  const int base = int(m_vertices.size());
  m_vertices.push_back({{0, 0}, col, {u0, v0}});
  m_vertices.push_back({{float(w), 0}, col, {u1, v0}});
  m_vertices.push_back({{float(w), float(h)}, col, {u1, v1}});
  m_vertices.push_back({{0, float(h)}, col, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
  ++m_stats.quads;
  Flush();
}

void Renderer::WarmUp() {
  if (m_warm || m_software) return;
  m_warm = true;
  Flush();
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, format);
    if (!s) continue;
    SDL_Texture* t = MakeSdlTexture(s, "[Renderer.WarmUp]");
    SDL_FreeSurface(s);
    if (!t) continue;
    // Transparent: the next frame clears over it anyway.
    const SDL_Color clear{255, 255, 255, 0};
    const SDL_Vertex quad[4] = {{{0, 0}, clear, {0, 0}}, {{2, 0}, clear, {1, 0}}, {{2, 2}, clear, {1, 1}}, {{0, 2}, clear, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_sdl, t, quad, 4, indices, 6);
    SDL_RenderFlush(m_sdl);
    SDL_DestroyTexture(t);
  }
}

void Renderer::Present() {
  Flush();
  SDL_RenderPresent(m_sdl);
}

SDL_Surface* Renderer::ReadPixels() {
  Flush();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0) return nullptr;
  // ABGR8888 is R, G, B, A in memory order on little-endian machines.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    Log::Error(std::string("[Renderer.ReadPixels] ") + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

void Renderer::DrawView(View* v, const Mat4& parentWorld, const Rect& parentRect, float alpha) {
  if (!v->ActiveSelf() || v->IsDestroyPending()) return;
  const RectTransform& rt = v->Rect();
  const Rect local = rt.LocalRect(parentRect.Size());
  const Mat4 w = parentWorld * rt.LocalMatrix(parentRect);
  const auto& comps = v->Components();
  for (const auto& c : comps) {
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    if (auto* o = dynamic_cast<const IOpacity*>(c.get())) alpha *= std::clamp(o->Alpha(), 0.0f, 1.0f);
  }
  if (alpha <= 0) return;
  for (const auto& c : comps) {
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      world = w;
      localRect = local;
      this->alpha = alpha;
      g->Draw(*this);
    }
  }
  for (const auto& ch : v->Children()) DrawView(ch.get(), w, local, alpha);
}

void Renderer::Use(const Texture* texture) {
  if (texture != m_batchTexture) {
    Flush();
    m_batchTexture = texture;
  }
}

void Renderer::Flush() {
  if (m_indices.empty()) {
    m_vertices.clear();
    return;
  }
  SDL_Texture* t = m_batchTexture ? m_batchTexture->Sdl() : nullptr;
  if (t && m_software) {
    const double side = std::max(m_batchTexture->width, m_batchTexture->height);
    m_split.clear();
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3)
      SplitTriangle(m_vertices, m_split, m_indices[i], m_indices[i + 1], m_indices[i + 2], side, 0);
    m_indices.swap(m_split);
  }
  if (m_recording) {
    Recorded r{t, m_batchTexture ? m_batchTexture->serial : 0, int(m_record.vertices.size()), int(m_vertices.size()), int(m_record.indices.size()),
               int(m_indices.size())};
    m_record.vertices.insert(m_record.vertices.end(), m_vertices.begin(), m_vertices.end());
    m_record.indices.insert(m_record.indices.end(), m_indices.begin(), m_indices.end());
    m_record.calls.push_back(r);
  } else {
    SDL_RenderGeometry(m_sdl, t, m_vertices.data(), int(m_vertices.size()), m_indices.data(), int(m_indices.size()));
  }
  ++m_stats.geometryCalls;
  m_vertices.clear();
  m_indices.clear();
}

void Renderer::DrawQuad(const Texture* texture, const Vec3 corners[4], float u0, float v0, float u1, float v1,
                        Color tint) {
  if (texture && !texture->Sdl()) return;
  Use(texture);
  const float s = m_scaler->PixelsPerUnit();
  const float top = m_scaler->CanvasSize().y;
  const Vec2 off = m_scaler->Offset();
  const SDL_Color col = ToSdl(tint, alpha);
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {v1, v0, v0, v1};
  const int base = int(m_vertices.size());
  for (int i = 0; i < 4; ++i)
    m_vertices.push_back({{corners[i].x * s + off.x, (top - corners[i].y) * s + off.y}, col, {us[i], vs[i]}});
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i : idx) m_indices.push_back(base + i);
  ++m_stats.quads;
  if (m_software) Flush();
}

void Renderer::DrawMesh(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
  if ((texture && !texture->Sdl()) || vertexCount <= 0 || indexCount <= 0) return;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      Log::Error("[Renderer.DrawMesh] index out of range");
      return;
    }
  Use(texture);
  const float s = m_scaler->PixelsPerUnit();
  const float top = m_scaler->CanvasSize().y;
  const Vec2 off = m_scaler->Offset();
  const int base = int(m_vertices.size());
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    m_vertices.push_back(
        {{v.position.x * s + off.x, (top - v.position.y) * s + off.y}, ToSdl(v.color, alpha), {v.uv.x, v.uv.y}});
  }
  for (int i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
  ++m_stats.meshes;
  if (m_software) Flush();
}

// [SECTION] Recording

namespace {
bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
  // Plain floats and bytes, no padding: compared as memory.
  static_assert(sizeof(SDL_Vertex) == sizeof(SDL_FPoint) * 2 + sizeof(SDL_Color));
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0);
}
}  // namespace

void Renderer::BeginRecording() {
  Flush();
  m_recording = true;
  Clear();
}

bool Renderer::EndRecording() {
  Flush();
  m_recording = false;
  const bool same = m_haveLast && m_record.clear.r == m_last.clear.r && m_record.clear.g == m_last.clear.g &&
                    m_record.clear.b == m_last.clear.b && m_record.clear.a == m_last.clear.a &&
                    m_record.calls == m_last.calls && m_record.indices == m_last.indices &&
                    SameVertices(m_record.vertices, m_last.vertices);
  std::swap(m_record, m_last);
  m_haveLast = true;
  return !same;
}

void Renderer::ForgetRecording() { m_haveLast = false; }

void Renderer::Replay() {
  const Stats stats = m_stats;
  const Color keep = m_clear;
  m_clear = m_last.clear;
  Clear();
  m_clear = keep;
  m_stats = stats;
  for (const Recorded& r : m_last.calls)
    SDL_RenderGeometry(m_sdl, r.texture, m_last.vertices.data() + r.firstVertex, r.vertexCount,
                       m_last.indices.data() + r.firstIndex, r.indexCount);
}

}  // namespace engine
