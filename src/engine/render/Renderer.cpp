#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

// SDL's software renderer draws two triangles as a rectangle fill or copy
// (several times faster than its triangle rasteriser, and without the
// scratch surface a blended untextured triangle takes) only when they share
// the rectangle's top-left to bottom-right diagonal. Two triangles that make
// an upright rectangle of one colour, its texture mapped upright, are
// written in that order (top-left, top-right, bottom-right; top-left,
// bottom-right, bottom-left) into `out`; false, `out` untouched, otherwise.
bool UprightRectangle(const std::vector<SDL_Vertex>& vs, const int* tri, int out[6]) {
  int corner[4] = {-1, -1, -1, -1};  // top-left, top-right, bottom-right, bottom-left
  float x0 = vs[size_t(tri[0])].position.x, x1 = x0, y0 = vs[size_t(tri[0])].position.y, y1 = y0;
  for (int i = 1; i < 6; ++i) {
    const SDL_FPoint p = vs[size_t(tri[i])].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (!(x0 < x1 && y0 < y1)) return false;
  for (int i = 0; i < 6; ++i) {
    const SDL_FPoint p = vs[size_t(tri[i])].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    int& c = corner[p.y == y0 ? (p.x == x0 ? 0 : 1) : (p.x == x1 ? 2 : 3)];
    if (c >= 0 && c != tri[i]) return false;  // one vertex a corner
    c = tri[i];
  }
  for (int c : corner)
    if (c < 0) return false;
  // Halves of the rectangle: the triangles share a diagonal and nothing else.
  auto has = [&](int t, int v) { return tri[3 * t] == v || tri[3 * t + 1] == v || tri[3 * t + 2] == v; };
  const bool diagonal02 = has(0, corner[0]) && has(0, corner[2]) && has(1, corner[0]) && has(1, corner[2]);
  const bool diagonal13 = has(0, corner[1]) && has(0, corner[3]) && has(1, corner[1]) && has(1, corner[3]);
  if (diagonal02 == diagonal13) return false;
  const SDL_Vertex &tl = vs[size_t(corner[0])], &tr = vs[size_t(corner[1])], &br = vs[size_t(corner[2])],
                   &bl = vs[size_t(corner[3])];
  // Then either diagonal draws the same picture.
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  if (!same(tl.color, tr.color) || !same(tl.color, br.color) || !same(tl.color, bl.color)) return false;
  if (tl.tex_coord.x != bl.tex_coord.x || tr.tex_coord.x != br.tex_coord.x || tl.tex_coord.y != tr.tex_coord.y ||
      bl.tex_coord.y != br.tex_coord.y)
    return false;
  const int order[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
  std::copy(order, order + 6, out);
  return true;
}

// FNV-1a over plain bytes.
uint64_t Hash(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Whether every pixel of the surface is opaque (no alpha channel, or every
// alpha at its full value).
bool Opaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (SDL_ISPIXELFORMAT_INDEXED(f->format) || SDL_HasColorKey(s)) return false;
  if (f->Amask == 0) return true;
  if (f->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
    Uint32 all = f->Amask;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    opaque = all == f->Amask;
  }
  SDL_UnlockSurface(s);
  return opaque;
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
  m_screenFormat = SDL_PIXELFORMAT_ARGB8888;
  m_vertices.reserve(4096);
  m_indices.reserve(6144);
}

Renderer::~Renderer() {
  if (g_main == this) g_main = nullptr;
  for (SDL_Texture* t : {m_base.texture, m_layer.texture})
    if (t && m_sdl) SDL_DestroyTexture(t);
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
  // On the software renderer an opaque picture is copied, not blended
  // (blending skips nothing there: about 5 times the time of a copy); a
  // call that fades or tints its alpha blends it (Geometry).
  SDL_SetTextureBlendMode(t, m_software && Opaque(surface) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return t;
}

void Renderer::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  bool blend = false;
  if (texture && m_software && SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE) {
    for (int i = 0; i < vertexCount && !blend; ++i) blend = vertices[i].color.a < 255;
    if (blend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(m_sdl, texture, vertices, vertexCount, indices, indexCount);
  if (blend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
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
  m_lastOnScreen = false;  // drawn straight: the screen no longer shows a recording
  m_replay = {};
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
  // A partial redraw into a window's surface shows only its boxes: SDL's
  // own present of the software renderer sends the whole surface.
  SDL_Window* window = m_replay.partial ? SDL_RenderGetWindow(m_sdl) : nullptr;
  if (window && SDL_RenderFlush(m_sdl) == 0) {
    m_rects.clear();
    for (const DirtyRegion::Box& b : m_dirty.Boxes()) m_rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (SDL_UpdateWindowSurfaceRects(window, m_rects.data(), int(m_rects.size())) == 0) return;
  }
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
  if (m_software) {
    // Upright rectangles in the order SDL draws as rectangles (they need no
    // split); other textured triangles split where SDL would overflow.
    const double side = t ? std::max(m_batchTexture->width, m_batchTexture->height) : 0;
    m_split.clear();
    size_t i = 0;
    for (int quad[6]; i + 2 < m_indices.size();) {
      if (i + 5 < m_indices.size() && UprightRectangle(m_vertices, &m_indices[i], quad)) {
        m_split.insert(m_split.end(), quad, quad + 6);
        i += 6;
      } else if (t) {
        SplitTriangle(m_vertices, m_split, m_indices[i], m_indices[i + 1], m_indices[i + 2], side, 0);
        i += 3;
      } else {
        m_split.insert(m_split.end(), m_indices.begin() + std::ptrdiff_t(i), m_indices.begin() + std::ptrdiff_t(i + 3));
        i += 3;
      }
    }
    // Untextured, a trailing part-triangle goes to SDL as before (it refuses it).
    if (!t) m_split.insert(m_split.end(), m_indices.begin() + std::ptrdiff_t(i), m_indices.end());
    m_indices.swap(m_split);
  }
  if (m_recording) {
    Recorded r;
    r.texture = t;
    r.serial = m_batchTexture ? m_batchTexture->serial : 0;
    r.firstVertex = int(m_record.vertices.size());
    r.vertexCount = int(m_vertices.size());
    r.firstIndex = int(m_record.indices.size());
    r.indexCount = int(m_indices.size());
    if (m_software) {
      // What the call may touch: its vertices' box, a pixel wider each way
      // (SDL rounds corners to pixels and widens upright rectangles).
      float x0 = m_vertices[0].position.x, y0 = m_vertices[0].position.y, x1 = x0, y1 = y0;
      for (const SDL_Vertex& v : m_vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
      }
      auto pixel = [](float f) { return int(std::clamp(f, -1e6f, 1e6f)); };
      r.bounds = {pixel(std::floor(x0)) - 1, pixel(std::floor(y0)) - 1, pixel(std::ceil(x1)) + 2, pixel(std::ceil(y1)) + 2};
      uint64_t h = 1469598103934665603ull;
      h = Hash(h, &r.texture, sizeof r.texture);
      h = Hash(h, &r.serial, sizeof r.serial);
      h = Hash(h, m_vertices.data(), m_vertices.size() * sizeof(SDL_Vertex));
      r.hash = Hash(h, m_indices.data(), m_indices.size() * sizeof(int));
      for (size_t i = 0; t && !r.blit && i + 2 < m_indices.size(); i += 3) {
        const SDL_FPoint a = m_vertices[size_t(m_indices[i])].position, b = m_vertices[size_t(m_indices[i + 1])].position,
                         c = m_vertices[size_t(m_indices[i + 2])].position;
        const bool sharedX = a.x == b.x || b.x == c.x || c.x == a.x, sharedY = a.y == b.y || b.y == c.y || c.y == a.y;
        r.blit = sharedX && sharedY;
      }
    }
    m_record.vertices.insert(m_record.vertices.end(), m_vertices.begin(), m_vertices.end());
    m_record.indices.insert(m_record.indices.end(), m_indices.begin(), m_indices.end());
    m_record.calls.push_back(r);
  } else {
    Geometry(t, m_vertices.data(), int(m_vertices.size()), m_indices.data(), int(m_indices.size()));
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
  // The frame before is on screen if it was; this one too when it is the same.
  m_recordOnScreen = m_haveLast && m_lastOnScreen;
  m_lastOnScreen = same && m_recordOnScreen;
  m_haveLast = true;
  return !same;
}

void Renderer::ForgetRecording() {
  m_haveLast = false;
  m_lastOnScreen = m_recordOnScreen = false;
  DropLayers();
}

bool Renderer::SameCall(const Recording& a, size_t i, const Recording& b, size_t j) const {
  const Recorded& x = a.calls[i];
  const Recorded& y = b.calls[j];
  if (x.hash != y.hash || x.texture != y.texture || x.serial != y.serial || x.vertexCount != y.vertexCount ||
      x.indexCount != y.indexCount)
    return false;
  return std::memcmp(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                     size_t(x.vertexCount) * sizeof(SDL_Vertex)) == 0 &&
         std::memcmp(a.indices.data() + x.firstIndex, b.indices.data() + y.firstIndex,
                     size_t(x.indexCount) * sizeof(int)) == 0;
}

// Matches the calls of both frames in order (any order-keeping match is
// right; a closer one makes the region smaller): the common start and end,
// then in between each unmatched call is looked for a little way ahead in
// the other frame. Every call left unmatched, in either frame, adds its box.
// Returns the length of the common start.
size_t Renderer::FindChanges(const Recording& before, const Recording& now, DirtyRegion& region) const {
  constexpr size_t kLookAhead = 48;
  const size_t n0 = before.calls.size(), n1 = now.calls.size();
  size_t i = 0, j = 0, e0 = n0, e1 = n1;
  while (i < e0 && j < e1 && SameCall(before, i, now, j)) ++i, ++j;
  const size_t same = i;
  while (e0 > i && e1 > j && SameCall(before, e0 - 1, now, e1 - 1)) --e0, --e1;
  while (i < e0 && j < e1) {
    if (SameCall(before, i, now, j)) {
      ++i, ++j;
      continue;
    }
    size_t skip0 = 0, skip1 = 0;  // how far ahead the other frame has this one's call
    for (size_t k = 1; k < kLookAhead && i + k < e0 && !skip0; ++k)
      if (SameCall(before, i + k, now, j)) skip0 = k;
    for (size_t k = 1; k < kLookAhead && j + k < e1 && !skip1; ++k)
      if (SameCall(before, i, now, j + k)) skip1 = k;
    if (skip0 && (!skip1 || skip0 <= skip1)) {
      for (size_t k = 0; k < skip0; ++k) region.Add(before.calls[i + k].bounds);
      i += skip0;
    } else if (skip1) {
      for (size_t k = 0; k < skip1; ++k) region.Add(now.calls[j + k].bounds);
      j += skip1;
    } else {
      region.Add(before.calls[i++].bounds);
      region.Add(now.calls[j++].bounds);
    }
  }
  for (; i < e0; ++i) region.Add(before.calls[i].bounds);
  for (; j < e1; ++j) region.Add(now.calls[j].bounds);
  return same;
}

void Renderer::ReplayCalls(const Recording& frame, size_t from, const DirtyRegion::Box* box) {
  for (size_t i = from; i < frame.calls.size(); ++i) {
    const Recorded& r = frame.calls[i];
    if (box && !r.bounds.Overlaps(*box)) continue;
    Geometry(r.texture, frame.vertices.data() + r.firstVertex, r.vertexCount, frame.indices.data() + r.firstIndex,
             r.indexCount);
    ++m_replay.calls;
  }
}

// A still layer's texture at the screen's size and format, made or made
// again when either changed; false when the renderer cannot.
bool Renderer::LayerTexture(Layer& layer, int w, int h) {
  int lw = 0, lh = 0;
  Uint32 format = 0;
  if (layer.texture && (SDL_QueryTexture(layer.texture, &format, nullptr, &lw, &lh) != 0 || lw != w || lh != h ||
                        format != m_screenFormat)) {
    SDL_DestroyTexture(layer.texture);
    layer.texture = nullptr;
  }
  if (!layer.texture) {
    layer.texture = SDL_CreateTexture(m_sdl, m_screenFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer.texture) return false;
    SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
  }
  return true;
}

// Makes `layer` hold the frame's first `calls` calls: from `start` (another
// layer, or the layer itself when it holds fewer calls) by drawing the calls
// after it, or from the clear colour. False (the layer dropped) on failure.
bool Renderer::FillLayer(Layer& layer, const Layer* start, const Recording& frame, size_t calls, int w, int h) {
  if (!LayerTexture(layer, w, h)) return false;
  SDL_Texture* screen = SDL_GetRenderTarget(m_sdl);
  if (SDL_SetRenderTarget(m_sdl, layer.texture) != 0) {
    SDL_SetRenderTarget(m_sdl, screen);
    layer.calls = 0, layer.valid = false;
    return false;
  }
  size_t from = 0;
  if (start == &layer) {
    from = layer.calls;
  } else if (start) {
    SDL_RenderCopy(m_sdl, start->texture, nullptr, nullptr);
    from = start->calls;
  } else {
    const Color c = frame.clear;
    SDL_SetRenderDrawColor(m_sdl, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(m_sdl);
  }
  for (size_t i = from; i < calls; ++i) {
    const Recorded& r = frame.calls[i];
    Geometry(r.texture, frame.vertices.data() + r.firstVertex, r.vertexCount, frame.indices.data() + r.firstIndex,
             r.indexCount);
  }
  SDL_SetRenderTarget(m_sdl, screen);
  layer.calls = calls, layer.valid = true;
  ++m_layersBuilt;
  return true;
}

void Renderer::DropLayers() {
  m_base.valid = m_layer.valid = false;
  m_base.calls = m_layer.calls = 0;
}

// Still layers: the calls before the frame's first change (`same`), drawn
// once into textures of their own, so a dirty box copies them and draws only
// the calls after. Two are kept: the top layer, which dirty boxes copy, and
// under it the base, the fewest calls a change has left standing, from
// which the top is made again cheaply when a change comes before its end
// (a copy and the calls between). The top grows, by drawing the calls it
// lacks, when the calls before the first change have grown past it by a
// good part of the screen.
void Renderer::KeepLayers(size_t same, int w, int h) {
  const int64_t screen = int64_t(w) * h;
  auto area = [&](size_t from, size_t to) {
    int64_t sum = 0;
    for (size_t i = from; i < to; ++i) sum += m_last.calls[i].bounds.Area();
    return sum;
  };
  if (m_base.valid && same < m_base.calls) m_base.valid = false, m_base.calls = 0;
  if (m_layer.valid && same < m_layer.calls) {
    m_layer.valid = false, m_layer.calls = 0;
    if (m_base.valid && !FillLayer(m_layer, &m_base, m_last, same, w, h)) DropLayers();
  }
  if (m_layer.valid) {
    if (same > m_layer.calls && area(m_layer.calls, same) * 4 >= screen &&
        !FillLayer(m_layer, &m_layer, m_last, same, w, h))
      DropLayers();
    return;
  }
  if (same == 0 || area(0, same) * 4 < screen) return;
  if (!FillLayer(m_base, nullptr, m_last, same, w, h) || !FillLayer(m_layer, &m_base, m_last, same, w, h)) DropLayers();
}

void Renderer::Replay(bool whole) {
  m_replay = {};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_sdl, &w, &h);
  const Color a = m_record.clear, b = m_last.clear;
  const bool sameScreen = m_recordOnScreen && w == m_shownW && h == m_shownH && a.r == b.r && a.g == b.g &&
                          a.b == b.b && a.a == b.a;
  bool partial = PartialRedraw() && !whole && sameScreen;
  m_shownW = w, m_shownH = h;
  if (!partial) {
    DropLayers();
    const Stats stats = m_stats;
    const Color keep = m_clear;
    m_clear = m_last.clear;
    Clear();
    m_clear = keep;
    m_stats = stats;
    ReplayCalls(m_last, 0, nullptr);
    m_replay.pixels = int64_t(w) * h;
    m_lastOnScreen = true;
    return;
  }
  m_dirty.Reset(w, h);
  const size_t same = FindChanges(m_record, m_last, m_dirty);
  const int64_t screen = m_dirty.ScreenArea();
  KeepLayers(same, w, h);
  const size_t from = m_layer.valid ? m_layer.calls : 0;
  // A copy SDL draws as a scaled blit changes when cut, so a box it crosses
  // takes it whole (those in the layer are drawn uncut there).
  for (bool grown = true; grown && m_dirty.Area() < screen;) {
    grown = false;
    for (size_t i = from; i < m_last.calls.size() && !grown; ++i) {
      const Recorded& r = m_last.calls[i];
      if (!r.blit) continue;
      const DirtyRegion::Box b{std::max(r.bounds.x0, 0), std::max(r.bounds.y0, 0), std::min(r.bounds.x1, w),
                               std::min(r.bounds.y1, h)};
      for (const DirtyRegion::Box& box : m_dirty.Boxes())
        if (b.Overlaps(box) && b.Union(box) != box) {
          m_dirty.Add(r.bounds);
          grown = true;
          break;
        }
    }
  }
  // Over most of the screen, one whole box costs less than its pieces.
  const bool full = m_dirty.Area() * 10 > screen * 7;
  if (full) {
    m_dirty.Reset(w, h);
    m_dirty.Add({0, 0, w, h});
  }
  const Color c = m_last.clear;
  SDL_SetRenderDrawColor(m_sdl, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  for (const DirtyRegion::Box& box : m_dirty.Boxes()) {
    const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(m_sdl, full ? nullptr : &rect);
    if (m_layer.valid) {
      SDL_RenderCopy(m_sdl, m_layer.texture, &rect, &rect);
    } else if (full) {
      SDL_RenderClear(m_sdl);
    } else {
      // The clear colour as it is, not blended (untextured geometry blends
      // with the draw mode, so it is set back before the calls).
      SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(m_sdl, &rect);
      SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    }
    ReplayCalls(m_last, from, full ? nullptr : &box);
  }
  SDL_RenderSetClipRect(m_sdl, nullptr);
  m_replay.partial = !full;
  m_replay.layer = m_layer.valid;
  m_replay.boxes = int(m_dirty.Boxes().size());
  m_replay.pixels = m_dirty.Area();
  m_lastOnScreen = true;
}

}  // namespace engine
