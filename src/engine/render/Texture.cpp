#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {
Texture::Texture(SDL_Texture* t, int w, int h, std::string k)
    : sdl(t), width(w), height(h), key(std::move(k)), designWidth(float(w)), designHeight(float(h)),
      generation(Renderer::Generation()) {}
Texture::~Texture() {
  // A texture of a renderer already destroyed was freed with it.
  if (sdl && generation == Renderer::Generation() && Renderer::Main()) SDL_DestroyTexture(sdl);
}
}  // namespace engine
