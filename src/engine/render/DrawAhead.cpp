#include "engine/render/DrawAhead.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/IOpacity.h"
#include "engine/scene/Object.h"
#include "engine/scene/View.h"

namespace engine {
namespace {
struct Queued {
  Handle<View> root;
  size_t done = 0;  // Graphics drawn ahead so far
};
std::vector<Queued>& Trees() {
  static std::vector<Queued> trees;
  return trees;
}
std::vector<std::pair<float, bool>>& FontsToOpen() {
  static std::vector<std::pair<float, bool>> fonts;
  return fonts;
}
DrawAhead& Context() {
  static DrawAhead* context = new DrawAhead();
  return *context;
}

// The alpha the view's own enabled opacity components give it.
float OwnAlpha(const View* v) {
  float alpha = 1;
  for (const auto& c : v->Components()) {
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    if (auto* o = dynamic_cast<const IOpacity*>(c.get())) alpha *= std::clamp(o->Alpha(), 0.0f, 1.0f);
  }
  return alpha;
}
}  // namespace

void DrawAhead::Queue(View* root) {
  if (!root) return;
  auto& trees = Trees();
  for (const Queued& q : trees)
    if (q.root.Get() == root) return;
  trees.push_back({root, 0});
}

void DrawAhead::QueueFont(float designPixelSize, bool bold) {
  auto& fonts = FontsToOpen();
  if (std::find(fonts.begin(), fonts.end(), std::make_pair(designPixelSize, bold)) == fonts.end())
    fonts.emplace_back(designPixelSize, bold);
}

bool DrawAhead::Pending() {
  if (!FontsToOpen().empty()) return true;
  auto& trees = Trees();
  std::erase_if(trees, [](const Queued& q) {
    View* v = q.root.Get();
    return !v || v->IsDestroyPending() || v->ActiveInHierarchy();
  });
  return !trees.empty();
}

void DrawAhead::Clear() {
  Trees().clear();
  FontsToOpen().clear();
}

bool DrawAhead::Run(double seconds) {
  DrawAhead& ctx = Context();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const double budget = std::clamp(seconds, 0.0, 3600.0);  // infinity: to the end
  ctx.m_deadline = SDL_GetPerformanceCounter() + uint64_t(budget * double(freq));
  // Fonts first (one at least), then the trees.
  for (auto& fonts = FontsToOpen(); !fonts.empty();) {
    const auto [size, bold] = fonts.front();
    fonts.erase(fonts.begin());
    Fonts::Get(size, bold);
    if (SDL_GetPerformanceCounter() >= ctx.m_deadline) return Pending();
  }
  while (Pending()) {
    Queued& q = Trees().front();
    View* root = q.root.Get();
    // The root's place in the tree: its ancestors' matrices from the top.
    std::vector<View*> chain;
    for (View* a = root->Parent(); a; a = a->Parent()) chain.push_back(a);
    Mat4 world = Mat4::Identity();
    Rect rect{};
    float alpha = 1;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const RectTransform& rt = (*it)->Rect();
      const Rect local = rt.LocalRect(rect.Size());
      world = world * rt.LocalMatrix(rect);
      rect = local;
      alpha *= OwnAlpha(*it);
    }
    ctx.m_skip = q.done;
    ctx.m_seen = 0;
    const bool finished = ctx.Walk(root, world, rect, alpha);
    q.done = std::max(q.done, ctx.m_seen);
    if (!finished) return true;
    Trees().erase(Trees().begin());
    if (SDL_GetPerformanceCounter() >= ctx.m_deadline) return Pending();
  }
  return false;
}

bool DrawAhead::Walk(View* v, const Mat4& parentWorld, const Rect& parentRect, float alpha) {
  // The root counts as shown; below it, what the renderer would skip is skipped.
  if (v->IsDestroyPending() || (v != Trees().front().root.Get() && !v->ActiveSelf())) return true;
  const RectTransform& rt = v->Rect();
  const Rect local = rt.LocalRect(parentRect.Size());
  const Mat4 w = parentWorld * rt.LocalMatrix(parentRect);
  alpha *= OwnAlpha(v);
  if (alpha <= 0) return true;
  for (const auto& c : v->Components()) {
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g) continue;
    if (m_seen++ < m_skip) continue;
    if (SDL_GetPerformanceCounter() >= m_deadline && m_seen > m_skip + 1) {
      --m_seen;  // not drawn ahead: the next run starts with it
      return false;
    }
    world = w;
    localRect = local;
    this->alpha = alpha;
    g->Prepare();
    g->Draw(*this);
  }
  for (const auto& ch : v->Children())
    if (!Walk(ch.get(), w, local, alpha)) return false;
  return true;
}

// Geometry is dropped; a picture already made is uploaded, one still to be
// made is left to the workers.
void DrawAhead::DrawQuad(const Texture* texture, const Vec3*, float, float, float, float, Color) {
  if (texture && texture->PixelsMade()) texture->Sdl();
}

void DrawAhead::DrawMesh(const Texture* texture, const Vertex*, int, const int*, int) {
  if (texture && texture->PixelsMade()) texture->Sdl();
}

}  // namespace engine
