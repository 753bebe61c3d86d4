#pragma once
// A GPU texture owned by a cache (asset store, text cache). Widgets hold
// std::shared_ptr<Texture>; the SDL texture is freed with the last holder.
// A texture that outlives its renderer (the renderer frees all of its
// textures when it goes) is only forgotten, never freed twice.
//
// A texture may be deferred: made with its size known and a function that
// draws its pixels, it becomes an SDL texture the first time Sdl() is asked
// for (the renderer asks when it draws it). Building a screen that is not
// shown yet then costs no rasterising. A deferred texture whose pixels
// cannot be made is empty (nothing drawn); its maker reports why.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct Texture {
  // Draws the pixels; the texture takes the surface (nullptr on failure).
  using Rasterise = std::function<SDL_Surface*()>;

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
  // Deferred: w x h is the size the pixels will have.
  Texture(int w, int h, std::string k, Rasterise rasterise);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The SDL texture, made now if it is deferred; nullptr when there is none
  // (failed, or its renderer is gone).
  SDL_Texture* Sdl() const;
  // False while a deferred texture has not been made yet.
  bool Ready() const { return !m_rasterise; }

 private:
  mutable SDL_Texture* m_sdl = nullptr;
  mutable Rasterise m_rasterise;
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
