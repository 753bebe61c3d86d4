#pragma once
// A GPU texture owned by a cache (asset store, text cache). Widgets hold
// std::shared_ptr<Texture>; the SDL texture is freed with the last holder.
// A texture that outlives its renderer (the renderer frees all of its
// textures when it goes) is only forgotten, never freed twice.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::string key; // resource path or cache key, for diagnostics
  // Native size in design units: pixels / the pixels-per-unit it was
  // rasterised at (a PNG is 1:1). Equals width x height when unset.
  float designWidth = 0;
  float designHeight = 0;
  // The renderer generation the texture belongs to (see Renderer).
  uint32_t generation = 0;
  Texture() = default;
  Texture(SDL_Texture* t, int w, int h, std::string k);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
};
using TexturePtr = std::shared_ptr<Texture>;

// A region of a texture: a sprite of a sprite set, or the whole texture.
// uv is in texture space, 0..1, y down (SDL's convention).
struct Sprite {
  TexturePtr texture;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  float width = 0, height = 0;  // native size in design units
  std::string name;
  explicit operator bool() const { return texture != nullptr; }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
