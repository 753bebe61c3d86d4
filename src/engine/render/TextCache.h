#pragma once
// TextCache: rendered lines of text as textures, white glyphs with alpha, to
// be tinted through the vertex colour. Bounded: the least recently used
// entries go first once the cache holds Capacity() lines or its lines' pixels
// pass ByteBudget() (the app sizes it to the window); textures still held by
// widgets stay alive with them.
#include <cstddef>
#include <string_view>

#include "engine/render/Fonts.h"
#include "engine/render/Texture.h"

namespace engine {

class TextCache {
 public:
  // nullptr for an empty text, a null font or a failed render (logged).
  static TexturePtr Get(Font* font, std::string_view utf8);
  static void SetCapacity(size_t lines);
  static size_t Capacity();
  static size_t Size();
  // The pixel bytes of the cached lines (4 a pixel), and their bound.
  static size_t Bytes();
  static void SetByteBudget(size_t bytes);
  static size_t ByteBudget();
  static void Clear();
};

}  // namespace engine
