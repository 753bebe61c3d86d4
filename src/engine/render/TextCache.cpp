/*
 * Renders each line of text once and hands out the same texture while the line stays cached. In
 * Get, a hit moves the entry to the front of the list; a miss renders, uploads through the main
 * renderer, inserts at the front and trims from the back. Both setters trim too, so a lower bound
 * applies at once. The shared state has no lock, so calls must not overlap across threads.
 */
#include "engine/render/TextCache.h"

#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
struct Entry {
  std::string key;
  TexturePtr texture;
  size_t bytes = 0;
};
struct Lru {
  std::list<Entry> order;  // most recent first
  // List iterators stay valid when entries are spliced or others erased, so a hit needs no index
  // update.
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
  size_t capacity = 512;
  size_t bytes = 0;
  size_t byteBudget = 16u << 20;
};
Lru& Cache() {
  static Lru lru;
  return lru;
}
void Trim(Lru& c) {
  // The newest line stays whatever its size: it is being drawn.
  while (c.order.size() > c.capacity || (c.bytes > c.byteBudget && c.order.size() > 1)) {
    c.bytes -= c.order.back().bytes;
    // Before pop_back, since the key lives in the entry.
    c.index.erase(c.order.back().key);
    c.order.pop_back();
  }
}
}  // namespace

TexturePtr TextCache::Get(Font* font, std::string_view utf8) {
  if (!font || utf8.empty()) return nullptr;
  Lru& c = Cache();
  // The pointer's bytes lead the key, so one text in two fonts makes two entries.
  std::string key(reinterpret_cast<const char*>(&font), sizeof font);
  key.append(utf8);
  if (auto it = c.index.find(key); it != c.index.end()) {
    c.order.splice(c.order.begin(), c.order, it->second);
    return it->second->texture;
  }
  Renderer* r = Renderer::Main();
  if (!r) {
    Log::Error("[TextCache.Get] no renderer");
    return nullptr;
  }
  // A string_view may lack the terminating null that SDL_ttf needs.
  std::string text(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font->Ttf(), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) {
    Log::Error(std::string("[TextCache.Get] ") + TTF_GetError());
    return nullptr;
  }
  TexturePtr t = r->CreateTexture(s, text);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  t->designWidth = float(t->width) / font->PixelsPerUnit();
  t->designHeight = float(t->height) / font->PixelsPerUnit();
  // A 200 x 30 line counts as 24000 bytes.
  const size_t bytes = size_t(t->width) * size_t(t->height) * 4;
  c.order.push_front({std::move(key), t, bytes});
  c.bytes += bytes;
  // The key was moved into the entry, so it is read back from there.
  c.index[c.order.front().key] = c.order.begin();
  Trim(c);
  return t;
}

void TextCache::SetCapacity(size_t lines) {
  // At least 1, or Trim would evict the line Get has just added.
  Cache().capacity = std::max<size_t>(1, lines);
  Trim(Cache());
}
size_t TextCache::Capacity() { return Cache().capacity; }
size_t TextCache::Size() { return Cache().order.size(); }
size_t TextCache::Bytes() { return Cache().bytes; }
void TextCache::SetByteBudget(size_t bytes) {
  Cache().byteBudget = bytes;
  Trim(Cache());
}
size_t TextCache::ByteBudget() { return Cache().byteBudget; }
void TextCache::Clear() {
  Cache().index.clear();
  Cache().order.clear();
  Cache().bytes = 0;
}

}  // namespace engine
