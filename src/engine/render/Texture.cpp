#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {
Texture::Texture(SDL_Texture* t, int w, int h, std::string k)
    : width(w), height(h), key(std::move(k)), designWidth(float(w)), designHeight(float(h)),
      generation(Renderer::Generation()), m_sdl(t) {}

Texture::Texture(int w, int h, std::string k, Rasterise rasterise)
    : width(w), height(h), key(std::move(k)), designWidth(float(w)), designHeight(float(h)),
      generation(Renderer::Generation()), m_rasterise(std::move(rasterise)) {}

Texture::~Texture() {
  // A texture of a renderer already destroyed was freed with it.
  if (m_sdl && generation == Renderer::Generation() && Renderer::Main()) SDL_DestroyTexture(m_sdl);
}

SDL_Texture* Texture::Sdl() const {
  if (!m_rasterise) return m_sdl;
  Rasterise rasterise = std::move(m_rasterise);
  m_rasterise = nullptr;  // one try: a failure is reported once
  Renderer* r = Renderer::Main();
  if (!r || generation != Renderer::Generation()) return nullptr;
  SDL_Surface* s = rasterise();
  if (!s) return nullptr;
  m_sdl = r->MakeSdlTexture(s, key);
  SDL_FreeSurface(s);
  return m_sdl;
}
}  // namespace engine
