#include "engine/render/Texture.h"

#include <SDL.h>

namespace engine {
Texture::Texture(SDL_Texture* t, int w, int h, std::string k) : sdl(t), width(w), height(h), key(std::move(k)) {}
Texture::~Texture() {
  if (sdl) SDL_DestroyTexture(sdl);
}
}  // namespace engine
