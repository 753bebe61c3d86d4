#pragma once
// A GPU texture owned by a cache (asset store, text cache). Widgets hold
// std::shared_ptr<Texture>; the SDL texture is freed with the last holder.
#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::string key; // resource path or cache key, for diagnostics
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
