#pragma once
// Material: a named way of drawing an image's mesh (a draw effect), with
// float parameters by name. The base draws the mesh plainly; a kind of
// material overrides Draw (the heat haze sways the mesh as it draws it).
//
// Materials is the registry by name: a part of the program registers a
// maker under a name at start-up, and Create(name) makes one (null for a
// name nobody registered). Images draw through their material when they
// have one (Image::SetMaterial).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name) : m_name(std::move(name)) {}
  virtual ~Material() = default;

  const std::string& Name() const { return m_name; }
  void SetFloat(std::string_view key, float value) { m_floats[std::string(key)] = value; }
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool HasFloat(std::string_view key) const { return m_floats.find(std::string(key)) != m_floats.end(); }

  // Draws a mesh given in the view's local space (ctx.world maps it).
  virtual void Draw(DrawContext& ctx, const Texture* texture, const Mesh& mesh);

  // The plain drawing every material starts from: the mesh through
  // ctx.world in one DrawMesh call. Nothing for an empty or invalid mesh.
  static void DrawPlain(DrawContext& ctx, const Texture* texture, const Mesh& mesh);

 private:
  std::string m_name;
  std::map<std::string, float, std::less<>> m_floats;
};

using MaterialPtr = std::shared_ptr<Material>;

class Materials {
 public:
  using Maker = std::function<MaterialPtr()>;
  // Registering a name again replaces its maker.
  static void Register(std::string name, Maker maker);
  // A new material of that name, or null when none is registered.
  static MaterialPtr Create(std::string_view name);
  static bool Has(std::string_view name);
  static void Unregister(std::string_view name);
};

}  // namespace engine
