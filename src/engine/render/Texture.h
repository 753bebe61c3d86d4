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
// cannot be made is empty (nothing drawn), with a warning when first asked.
//
// Deferred textures queue up for worker threads as they are made; the
// workers run once StartBackgroundWork() is called (the app calls it after
// its first frame: the first frame never waits for them). Sdl() then only
// uploads pixels a worker made, waits for one being made, or makes them
// itself when no worker has come to them yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct Texture {
  // The pixels, or why there are none.
  struct Pixels {
    SDL_Surface* surface = nullptr;  // taken by the texture
    std::string error;
  };
  // Draws the pixels; may run on a worker thread, so it touches nothing
  // shared and logs nothing (the error is logged when the texture is used).
  using Rasterise = std::function<Pixels()>;

  int width = 0;   // pixels
  int height = 0;  // pixels
  std::string key; // resource path or cache key, for diagnostics
  // Native size in design units: pixels / the pixels-per-unit it was
  // rasterised at (a PNG is 1:1). Equals width x height when unset.
  float designWidth = 0;
  float designHeight = 0;
  // The renderer generation the texture belongs to (see Renderer).
  uint32_t generation = 0;
  // Never reused, unlike an address: a recorded frame names its textures by it.
  const uint64_t serial = NextSerial();

  Texture();
  Texture(SDL_Texture* t, int w, int h, std::string k);
  // Deferred: w x h is the size the pixels will have.
  Texture(int w, int h, std::string k, Rasterise rasterise);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The SDL texture, made now if it is deferred; nullptr when there is none
  // (failed, or its renderer is gone).
  SDL_Texture* Sdl() const;
  // Becomes `other` (its pixels, sizes and state), leaving it empty: a
  // picture drawn again at a new scale keeps every holder's pointer.
  void TakeFrom(Texture& other);
  // True once the pixels exist (made by a worker, or an SDL texture already).
  bool PixelsMade() const;
  // False while a deferred texture has not been made yet.
  bool Ready() const { return !m_deferred; }

  // Workers begin on the queue of deferred textures (a few threads, fewer
  // on a small machine); does nothing when they run already.
  static void StartBackgroundWork();
  static bool BackgroundWorkRunning();
  // Drops the queue and joins the workers (after the picture each is on).
  static void StopBackgroundWork();
  // Main thread, between frames: uploads pixels the workers have made into
  // SDL textures, oldest first, until `seconds` have passed (at least one),
  // so a screen built behind a cover is on the GPU before it is shown and
  // the frame that reveals it draws without uploading. Returns how many.
  static int UploadReady(double seconds);

  // What the live textures hold (main thread): a diagnostic for memory
  // figures and for tests that check nothing is left behind.
  struct Census {
    size_t objects = 0;       // Texture objects alive
    size_t onRenderer = 0;    // with an SDL texture (or one uploaded ahead)
    size_t rendererBytes = 0; // their pixels, 4 bytes each
    size_t waiting = 0;       // pixels made by a worker, not uploaded yet
    size_t waitingBytes = 0;
  };
  static Census Live();
  // The pixel bytes this texture holds on the renderer (0 while deferred).
  size_t RendererBytes() const;

  struct Deferred;  // the pixels being made, shared with the workers

 private:
  static uint64_t NextSerial();

 public:

 private:
  mutable SDL_Texture* m_sdl = nullptr;
  mutable std::shared_ptr<Deferred> m_deferred;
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
