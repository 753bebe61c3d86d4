#pragma once
// Assets: the resource store, addressed by paths without extensions
// ("Textures/Cards/card_back" finds Textures/Cards/card_back.svg or .png).
//
// - Roots are searched in order: the generated folder of the build
//   (EXAMYEAR_GENERATED_DIR), then the authored one (EXAMYEAR_RESOURCE_DIR,
//   or the folder named by the EXAMYEAR_RESOURCES environment variable).
// - Pictures: SVG is rasterised at its own size x the scaler's
//   pixels-per-unit, so it is sharp at any window size; PNG is used as is.
//   Pictures are cached by path (a later request at another scale
//   rasterises again). A missing picture is none: a warning is logged once
//   per path and nullptr returned.
// - Sprite sets: a folder "Sprite Assets/<SET>/" of pictures, each a sprite
//   named by its file's stem.
// - Text assets: .json, then .txt, read whole.
// - Layouts are C++ functions registered under their resource path;
//   Instantiate builds one and appends it as the parent's last child.
//   A missing layout is an error of the content: logged, nullptr.
// Paths with "..", a leading '/' or a backslash are refused (logged).
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class View;

class SpriteSet {
 public:
  explicit SpriteSet(std::string name) : m_name(std::move(name)) {}
  const std::string& Name() const { return m_name; }
  // nullptr when the set has no sprite of that name.
  SpritePtr Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  size_t Size() const { return m_sprites.size(); }
  void Add(SpritePtr sprite);

 private:
  std::string m_name;
  std::map<std::string, SpritePtr, std::less<>> m_sprites;
};

class Assets {
 public:
  using LayoutFn = std::function<std::unique_ptr<View>()>;

  // [SECTION] Roots
  static const std::vector<std::filesystem::path>& Roots();
  // Replaces the roots (tests); also drops every cached resource.
  static void SetRoots(std::vector<std::filesystem::path> roots);
  // The first existing file for path + one of the extensions (in order).
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions);
  // Resource paths (without extension) of the pictures in a folder, sorted.
  static std::vector<std::string> ListTextures(std::string_view folder);

  // [SECTION] Pictures
  static TexturePtr Texture(std::string_view path);
  // The whole picture as a sprite (native size in design units), or nullptr.
  static SpritePtr Sprite(std::string_view path);
  static engine::SpriteSet* GetSpriteSet(std::string_view path);
  // Draws every cached SVG picture again at the scaler's pixels-per-unit
  // when it was drawn at another (the app calls it when the scale changes:
  // a resize, another display). The Texture objects stay the same, so every
  // sprite and image holding one shows the new raster. With the background
  // workers running the new pixels are made there and each picture keeps
  // its old raster (drawn at the new size: the screen stays whole) until
  // they are ready; without workers the switch is at once. Returns how many.
  static size_t RasteriseAgain();
  // The picture is shown at width x height pixels: an SVG of the store shown
  // clearly larger than its raster is drawn again at that size (up to 8 x
  // its scaled native size), in place, as after a resize. Images call it as
  // they draw; nothing for PNGs and textures not from the store.
  static void WantPixels(const TexturePtr& texture, float width, float height);
  // Puts the new rasters that are ready in place (all of them, made now if
  // need be, with wait). The app calls it every frame and before a capture.
  // Returns how many are still being made.
  static size_t SwapRasterised(bool wait);
  // How many pictures are being drawn again.
  static size_t Rasterising();
  // The pictures the store keeps, the bytes of those on the renderer, and
  // those no view, sprite or set holds (kept for a quick return).
  struct Census {
    size_t pictures = 0;
    size_t onRenderer = 0;
    size_t bytes = 0;
    size_t unheld = 0;
    size_t unheldBytes = 0;  // their pixels, made or to be made
  };
  static Census Cached();
  // Pictures no one holds stay cached within this many pixel bytes (the app
  // sizes it to the window); beyond it TrimPictures drops the ones asked for
  // longest ago. A dropped picture is read again when next asked for.
  static void SetUnheldBudget(size_t bytes);
  static size_t UnheldBudget();
  // Returns how many pictures it dropped. The app calls it when views were
  // destroyed.
  static size_t TrimPictures();
  // Shorthand of GetSpriteSet, the contract's name.
  static engine::SpriteSet* SpriteSet(std::string_view path) { return GetSpriteSet(path); }

  // [SECTION] Text
  static std::optional<std::string> Text(std::string_view path);

  // [SECTION] Layouts
  static void RegisterLayout(std::string path, LayoutFn build);
  static bool HasLayout(std::string_view path);
  static View* Instantiate(std::string_view path, View* parent);

  // Drops cached pictures and sprite sets (the app calls it before the
  // renderer goes). Layouts stay registered.
  static void ClearCache();
};

}  // namespace engine
