/*
 * Turns a mesh in a view's local space into one DrawMesh call, and keeps the table of makers from
 * which materials are created by name. Draw forwards to the static DrawPlain, so an override can
 * alter a mesh and still finish through it.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
std::map<std::string, Materials::Maker, std::less<>>& Registry() {
  // Built on the first call, so a static initialiser in another source file can register safely.
  static std::map<std::string, Materials::Maker, std::less<>> registry;
  return registry;
}
}  // namespace

float Material::GetFloat(std::string_view key, float fallback) const {
  auto it = m_floats.find(key);
  return it == m_floats.end() ? fallback : it->second;
}

void Material::Draw(DrawContext& ctx, const Texture* texture, const Mesh& mesh) { DrawPlain(ctx, texture, mesh); }

void Material::DrawPlain(DrawContext& ctx, const Texture* texture, const Mesh& mesh) {
  if (mesh.triangles.empty() || mesh.uvs.size() != mesh.vertices.size() || mesh.colors.size() != mesh.vertices.size())
    return;
  // Reused between calls: drawing happens on the one game thread.
  static std::vector<Vertex> world;
  world.resize(mesh.vertices.size());
  // Order is kept, so the triangle indices stay right; colours go unfaded because the context
  // applies alpha.
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    world[i] = {ctx.world.TransformPoint(mesh.vertices[i]).XY(), mesh.colors[i].ToColor(), mesh.uvs[i]};
  ctx.DrawMesh(texture, world.data(), static_cast<int>(world.size()), mesh.triangles.data(),
               static_cast<int>(mesh.triangles.size()));
}

void Materials::Register(std::string name, Maker maker) { Registry()[std::move(name)] = std::move(maker); }

MaterialPtr Materials::Create(std::string_view name) {
  auto it = Registry().find(name);
  // An empty maker also gives null, although Has reports its name as present.
  return it == Registry().end() || !it->second ? nullptr : it->second();
}

bool Materials::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Materials::Unregister(std::string_view name) {
  auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

}  // namespace engine
