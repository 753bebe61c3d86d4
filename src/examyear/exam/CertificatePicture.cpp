/*
 * Draws one view into an offscreen texture, reads the pixels back and writes them out as a PNG.
 * Save first checks its view, renderer and size and makes the folder, so those failures return
 * before any SDL object exists. The draw borrows shared state: the main scaler and the view's
 * rectangle, which two scope guards put back, and the SDL render target, which Save resets itself.
 * NextPath picks the name only once the pixels have been read.
 */
#include "examyear/exam/CertificatePicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/View.h"

namespace fs = std::filesystem;

std::string CertificatePicture::Folder() { return (fs::path(engine::Platform::DataPath()) / FOLDER).string(); }

// Counts from 1 on each call and takes the first gap: with _1 and _3 on disk it returns _2. It
// creates nothing, so two calls without a save between them return the same path.
std::string CertificatePicture::NextPath(int64_t worldTime) {
  std::time_t t = static_cast<std::time_t>(worldTime);
  std::tm local{};
  localtime_r(&t, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  std::string base = (fs::path(Folder()) / "certificate_").string() + date + "_";
  for (int n = 1;; ++n) {
    std::string path = base + std::to_string(n) + ".png";
    std::error_code ec;
    if (!fs::exists(path, ec)) return path;
  }
}

namespace {
// The main scaler set to one pixel per unit over a canvas of `size`, and
// back when it goes out of scope.
struct ScalerAt1 {
  // Members are initialised in the order declared and before the constructor body, so these hold
  // the old settings by the time the body overwrites the scaler.
  engine::UIScaler& scaler = engine::UIScaler::Main();
  engine::Vec2 design = scaler.DesignSize();
  engine::Vec2 screen = scaler.ScreenSize();
  float match = scaler.Match();
  explicit ScalerAt1(engine::Vec2 size) {
    scaler.SetDesignSize(size);
    scaler.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  ~ScalerAt1() {
    scaler.SetDesignSize(design);
    scaler.SetMatch(match);
    scaler.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
};
// The view's rectangle placed over the whole canvas, and back.
struct PlacedOverCanvas {
  engine::View* view;
  // A full copy of the rectangle, taken before the constructor body edits the live one through a
  // reference.
  engine::RectTransform saved;
  PlacedOverCanvas(engine::View* v, engine::Vec2 size) : view(v), saved(v->Rect()) {
    engine::RectTransform& r = v->Rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = size;
    // With the pivot in the middle, half the size centres the view: an 800 by 600 view has its
    // pivot at 400, 300.
    r.anchoredPosition = {size.x / 2, size.y / 2};
    r.localScale = {1, 1, 1};
    r.localEulerAngles = {0, 0, 0};
  }
  ~PlacedOverCanvas() { view->Rect() = saved; }
};
}  // namespace

std::string CertificatePicture::Save(engine::View* view, int64_t worldTime) {
  engine::Renderer* renderer = engine::Renderer::Main();
  if (!view || !renderer) {
    engine::Log::Error("[CertificatePicture.Save] nothing to draw with: no view or no renderer.");
    return "";
  }
  engine::Vec2 size = view->LocalRect().Size();
  int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  if (w <= 0 || h <= 0) {
    engine::Log::Error("[CertificatePicture.Save] the view has no size to draw.");
    return "";
  }
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  if (ec) {
    engine::Log::Error("[CertificatePicture.Save] cannot make " + Folder() + ": " + ec.message());
    return "";
  }
  SDL_Renderer* sdl = renderer->Sdl();
  SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    engine::Log::Error(std::string("[CertificatePicture.Save] no offscreen target: ") + SDL_GetError());
    return "";
  }
  // Kept so that drawing can go on where it was; null here means the default target.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool drawn = false;
  // A failed surface skips the draw and leaves drawn false, which ends in the error branch below.
  if (pixels && SDL_SetRenderTarget(sdl, target) == 0) {
    // Clears to full transparency, so pixels the view doesn't cover stay transparent in the PNG.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    {
      // The inner block ends both guards right after the draw, the rectangle first and then the
      // scaler.
      ScalerAt1 scale({size.x, size.y});
      PlacedOverCanvas placed(view, size);
      renderer->DrawTree(view);
    }
    // Reads from the current target, so this has to come before the previous one is bound again.
    drawn = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0;
    SDL_SetRenderTarget(sdl, previous);
  }
  SDL_DestroyTexture(target);
  std::string path;
  if (drawn) {
    path = NextPath(worldTime);
    if (IMG_SavePNG(pixels, path.c_str()) != 0) {
      engine::Log::Error("[CertificatePicture.Save] cannot write " + path + ": " + IMG_GetError());
      // Emptied so that a failed write returns "" like the other failures.
      path.clear();
    }
  } else {
    engine::Log::Error(std::string("[CertificatePicture.Save] the picture could not be drawn: ") + SDL_GetError());
  }
  if (pixels) SDL_FreeSurface(pixels);
  return path;
}
