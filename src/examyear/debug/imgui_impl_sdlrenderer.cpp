// The SDL_Renderer backend of Dear ImGui (the API of Debian's
// imgui/backends/imgui_impl_sdlrenderer.h, whose source the package does not
// ship), drawing through the engine's Renderer rather than straight into
// SDL, so that a console frame is recorded, compared and replayed with the
// rest of the frame (App::StepIfChanged) and shows in screenshots.
//
// - ImGui's display is the screen (y down from the top edge) in units of
//   FramebufferScale pixels; each vertex goes to pixels by that scale and
//   then to design space through the UI scaler (WindowToDesign), which the
//   engine maps back onto the same pixels.
// - Glyph quads go on whole pixels (ToEngineOnPixels), so that the software
//   renderer copies each at its atlas width.
// - ImTextureID is an engine::Texture*; the font atlas is one engine texture.
// - Triangles that only sample the atlas's white pixel (frames, fills) are
//   drawn as solid geometry, without the texture.
// - Clip rectangles are applied on the CPU: triangles wholly inside are
//   drawn as they are, wholly outside dropped, the rest cut to the rectangle
//   (position, uv and colour interpolated), because the engine's geometry
//   has no scissor.
#include <imgui/backends/imgui_impl_sdlrenderer.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIScaler.h"
#include <imgui/imgui.h>

namespace {

struct BackendData {
  SDL_Renderer* sdl = nullptr;
  engine::TexturePtr font;
  const engine::Texture* fontTexture = nullptr;
  std::vector<engine::Vertex> vertices;
  std::vector<int> indices;
  std::vector<int> remap;  // a command's vertex -> its place in `vertices` (-1: not yet)
  std::vector<ImDrawIdx> touched;
};

BackendData* Data() {
  return ImGui::GetCurrentContext() ? static_cast<BackendData*>(ImGui::GetIO().BackendRendererUserData) : nullptr;
}

engine::Renderer* EngineRenderer(const BackendData& bd) {
  engine::Renderer* r = engine::Renderer::Main();
  return r && r->Sdl() == bd.sdl ? r : nullptr;
}

// A vertex in ImGui's space, for cutting.
struct ClipVertex {
  float x, y, u, v, r, g, b, a;
};

ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t) {
  return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
          p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Cuts a convex polygon by one edge: keeps the side where side(v) >= 0.
template <class Side>
void CutBy(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& scratch, Side side) {
  scratch.clear();
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const ClipVertex& p = poly[i];
    const ClipVertex& q = poly[(i + 1) % n];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) scratch.push_back(p);
    if ((sp >= 0) != (sq >= 0)) scratch.push_back(Lerp(p, q, sp / (sp - sq)));
  }
  poly.swap(scratch);
}

ClipVertex FromImGui(const ImDrawVert& v) {
  const ImU32 c = v.col;
  return {v.pos.x, v.pos.y, v.uv.x, v.uv.y,
          ((c >> IM_COL32_R_SHIFT) & 0xff) / 255.0f, ((c >> IM_COL32_G_SHIFT) & 0xff) / 255.0f,
          ((c >> IM_COL32_B_SHIFT) & 0xff) / 255.0f, ((c >> IM_COL32_A_SHIFT) & 0xff) / 255.0f};
}

engine::Vertex ToEngine(const ClipVertex& v, const engine::UIScaler& scaler, ImVec2 scale) {
  return {scaler.WindowToDesign({v.x * scale.x, v.y * scale.y}), {v.r, v.g, v.b, v.a}, {v.u, v.v}};
}

// A corner of a textured quad (a glyph) on a whole pixel. ImGui places
// glyphs in its own units, which are fractions of a pixel below the design
// size, and the software renderer copies an upright quad to a destination
// whose corner and size it truncates to pixels: a width a hair short of the
// glyph's copies it a column narrower (a thin glyph vanishes). On whole
// pixels the width is the atlas's; the corner is then set a little past
// the pixel, the far side (farX, farY: right, bottom) twice as far, so what
// the design space round trip adds or takes off never truncates below it.
engine::Vertex ToEngineOnPixels(const ClipVertex& v, const engine::UIScaler& scaler, ImVec2 scale, bool farX,
                                bool farY) {
  constexpr float kPast = 1 / 64.0f;
  const float x = std::round(v.x * scale.x) + (farX ? 2 : 1) * kPast;
  const float y = std::round(v.y * scale.y) + (farY ? 2 : 1) * kPast;
  return {scaler.WindowToDesign({x, y}), {v.r, v.g, v.b, v.a}, {v.u, v.v}};
}

}  // namespace

bool ImGui_ImplSDLRenderer_Init(SDL_Renderer* renderer) {
  ImGuiIO& io = ImGui::GetIO();
  if (io.BackendRendererUserData) {
    engine::Log::Error("[ImGui_ImplSDLRenderer_Init] a renderer backend is already set up.");
    return false;
  }
  auto* bd = new BackendData();
  bd->sdl = renderer;
  io.BackendRendererUserData = bd;
  io.BackendRendererName = "examyear_engine_renderer";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  return true;
}

void ImGui_ImplSDLRenderer_Shutdown() {
  BackendData* bd = Data();
  if (!bd) return;
  ImGui_ImplSDLRenderer_DestroyDeviceObjects();
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererUserData = nullptr;
  io.BackendRendererName = nullptr;
  delete bd;
}

void ImGui_ImplSDLRenderer_NewFrame() {
  BackendData* bd = Data();
  if (bd && !bd->font) ImGui_ImplSDLRenderer_CreateDeviceObjects();
}

bool ImGui_ImplSDLRenderer_CreateFontsTexture() {
  BackendData* bd = Data();
  engine::Renderer* r = bd ? EngineRenderer(*bd) : nullptr;
  if (!r) return false;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    engine::Log::Error(std::string("[ImGui_ImplSDLRenderer_CreateFontsTexture] ") + SDL_GetError());
    return false;
  }
  bd->font = r->CreateTexture(surface, "imgui/font-atlas");
  SDL_FreeSurface(surface);
  if (!bd->font) return false;
  io.Fonts->SetTexID(static_cast<ImTextureID>(bd->font.get()));
  return true;
}

void ImGui_ImplSDLRenderer_DestroyFontsTexture() {
  BackendData* bd = Data();
  if (!bd) return;
  ImGui::GetIO().Fonts->SetTexID(nullptr);
  bd->font.reset();
}

bool ImGui_ImplSDLRenderer_CreateDeviceObjects() { return ImGui_ImplSDLRenderer_CreateFontsTexture(); }

void ImGui_ImplSDLRenderer_DestroyDeviceObjects() { ImGui_ImplSDLRenderer_DestroyFontsTexture(); }

void ImGui_ImplSDLRenderer_RenderDrawData(ImDrawData* drawData) {
  BackendData* bd = Data();
  engine::Renderer* r = bd ? EngineRenderer(*bd) : nullptr;
  if (!r || !drawData || !drawData->Valid) return;
  engine::DrawContext& ctx = r->Immediate();
  const engine::UIScaler& scaler = r->Scaler();
  const ImVec2 unit = drawData->FramebufferScale;
  const ImVec2 origin = drawData->DisplayPos;
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  bd->fontTexture = bd->font.get();
  std::vector<ClipVertex> poly, scratch;
  for (int n = 0; n < drawData->CmdListsCount; ++n) {
    const ImDrawList* list = drawData->CmdLists[n];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      const float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
      const float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
      if (x1 <= x0 || y1 <= y0) continue;
      bd->vertices.clear();
      bd->indices.clear();
      const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
      const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
      const auto* texture = static_cast<const engine::Texture*>(cmd.TextureId);
      bool solidRun = false;
      // Draws what has gathered: a run of solid triangles without a texture
      // (the software renderer fills those far faster than it samples).
      auto flush = [&] {
        for (ImDrawIdx i : bd->touched) bd->remap[i] = -1;
        bd->touched.clear();
        if (!bd->indices.empty())
          ctx.DrawMesh(solidRun ? nullptr : texture, bd->vertices.data(), static_cast<int>(bd->vertices.size()),
                       bd->indices.data(), static_cast<int>(bd->indices.size()));
        bd->vertices.clear();
        bd->indices.clear();
      };
      for (unsigned int t = 0; t + 2 < cmd.ElemCount; t += 3) {
        const ImDrawVert* tri[3] = {&vtx[idx[t]], &vtx[idx[t + 1]], &vtx[idx[t + 2]]};
        bool solid = texture == bd->fontTexture;
        for (const ImDrawVert* v : tri) solid = solid && v->uv.x == white.x && v->uv.y == white.y;
        if (solid != solidRun) {
          flush();
          solidRun = solid;
        }
        float minX = tri[0]->pos.x - origin.x, maxX = minX, minY = tri[0]->pos.y - origin.y, maxY = minY;
        for (const ImDrawVert* v : tri) {
          minX = std::min(minX, v->pos.x - origin.x);
          maxX = std::max(maxX, v->pos.x - origin.x);
          minY = std::min(minY, v->pos.y - origin.y);
          maxY = std::max(maxY, v->pos.y - origin.y);
        }
        if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) continue;
        if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {
          // Wholly inside: the vertices stay shared, so a glyph stays one
          // quad of four corners (which the software renderer copies
          // texel for texel instead of sampling two triangles).
          for (int k = 0; k < 3; ++k) {
            const ImDrawIdx i = idx[t + k];
            if (i >= bd->remap.size()) bd->remap.resize(i + 1u, -1);
            if (bd->remap[i] < 0) {
              bd->remap[i] = static_cast<int>(bd->vertices.size());
              bd->touched.push_back(i);
              ClipVertex c = FromImGui(vtx[i]);
              c.x -= origin.x;
              c.y -= origin.y;
              bd->vertices.push_back(solid ? ToEngine(c, scaler, unit)
                                           : ToEngineOnPixels(c, scaler, unit, c.x == maxX, c.y == maxY));
            }
            bd->indices.push_back(bd->remap[i]);
          }
          continue;
        }
        poly.clear();
        for (const ImDrawVert* v : tri) {
          ClipVertex c = FromImGui(*v);
          c.x -= origin.x;
          c.y -= origin.y;
          poly.push_back(c);
        }
        CutBy(poly, scratch, [x0](const ClipVertex& v) { return v.x - x0; });
        CutBy(poly, scratch, [x1](const ClipVertex& v) { return x1 - v.x; });
        CutBy(poly, scratch, [y0](const ClipVertex& v) { return v.y - y0; });
        CutBy(poly, scratch, [y1](const ClipVertex& v) { return y1 - v.y; });
        if (poly.size() < 3) continue;
        const int first = static_cast<int>(bd->vertices.size());
        for (const ClipVertex& c : poly) bd->vertices.push_back(ToEngine(c, scaler, unit));
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
          bd->indices.push_back(first);
          bd->indices.push_back(first + static_cast<int>(k));
          bd->indices.push_back(first + static_cast<int>(k) + 1);
        }
      }
      flush();
    }
  }
}
