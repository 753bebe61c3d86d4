/*
 * Turns extension-less resource paths into pictures, sprites, text and views, keeping what it
 * loads in one process-wide store. A picture request checks the cache, resolves the path against
 * the roots, works out the pixel size and, where the file's header gives that size, hands the
 * texture a function that makes the pixels later. When the scale or the shown size changes, an SVG
 * is requested afresh and the new raster is moved into the Texture object that callers already
 * hold. That switch completes only through SwapRasterised, which therefore has to be called
 * repeatedly while background workers run. The store is used without locks, so deferred pixel
 * functions must not touch it.
 */
#include "engine/assets/Assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIScaler.h"
#include "engine/scene/View.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Limits the declared size of an SVG at the current scale, and is also the upper clamp for each
// scaled side.
constexpr int kMaxRasterSide = 8192;

struct Store {
  std::vector<fs::path> roots;
  // False until the roots are chosen, either by the first Roots() call or by SetRoots.
  bool rootsSet = false;
  struct Picture {
    TexturePtr texture;
    // The scale this entry was cached for. Zero marks a picture with no scale of its own (a PNG),
    // which is returned as is at any scale. A null texture beside it is a remembered failure.
    float ppu = 1;
    uint64_t asked = 0;  // when last asked for (Texture), for the trim's order
  };
  std::unordered_map<std::string, Picture> pictures;
  // A counter used as a clock: a larger value means a later request.
  uint64_t asks = 0;
  // 24 << 20 is 25165824 bytes. At 4 bytes a pixel a 1024 x 1024 picture counts 4194304, so six of
  // them just fit.
  size_t unheldBudget = 24u << 20;
  // Pictures drawn again at a new scale whose new pixels are being made.
  struct Swap {
    // held is the object that callers and the cache share; fresh only supplies its pixels. The
    // extra reference to held also keeps its use count above one, so TrimPictures leaves a picture
    // alone while its swap is pending.
    TexturePtr held, fresh;
  };
  std::vector<Swap> rasterising;
  // Pictures shown larger than their native size: drawn at this many times
  // the scale (see WantPixels).
  std::unordered_map<std::string, float> boost;
  std::set<std::string, std::less<>> reported;  // paths already warned about
  std::map<std::string, std::unique_ptr<engine::SpriteSet>, std::less<>> spriteSets;
  std::map<std::string, Assets::LayoutFn, std::less<>> layouts;
};
Store& S() {
  static Store s;
  return s;
}

// Keyed by path, not by text: after one warning about a path, a different warning about the same
// path is dropped too, until ClearCache empties the set.
void WarnOnce(std::string_view path, const std::string& text) {
  auto& rep = S().reported;
  if (rep.find(path) != rep.end()) return;
  rep.emplace(path);
  Log::Warning(text);
}

// Resource paths are relative and stay inside their root.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The bound is <= because a trailing slash puts start at path.size(), where substr still gives
  // an empty part. Only a whole ".." component is refused: "a/../b" fails, "a..b" passes.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // A NUL would end the name early once it is passed on as a C string, so the file opened would
  // not be the one checked.
  return path.find('\0') == std::string_view::npos;
}

// The size an SVG declares on its root element, in pixels at 96 dpi, as the
// rasteriser will take it: width and height (plain or px numbers), or the
// viewBox's when neither is given. nullopt for anything else (other units,
// no root element in the first 64 KB): the caller then rasterises to learn it.
std::optional<std::pair<float, float>> SvgDeclaredSize(const fs::path& file) {
  char buf[65536];
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return std::nullopt;
  size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
  SDL_RWclose(rw);
  std::string_view text(buf, n);
  // The root element: the first "<svg" tag outside comments (past the
  // prolog and doctype).
  size_t at = 0;
  for (;;) {
    at = text.find('<', at);
    // The size check also guards the read of text[at + 4] below.
    if (at == std::string_view::npos || at + 4 >= text.size()) return std::nullopt;
    if (text.substr(at, 4) == "<!--") {
      at = text.find("-->", at + 4);
      if (at == std::string_view::npos) return std::nullopt;
      continue;
    }
    // The whitespace test keeps longer tag names that merely begin with "svg" from matching.
    if (text.substr(at, 4) == "<svg" && std::isspace(static_cast<unsigned char>(text[at + 4]))) break;
    ++at;
  }
  // A root tag cut off by the end of the buffer has no '>' and gives nullopt.
  size_t end = text.find('>', at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(at + 4, end - at - 4);
  // Keys and values are views into buf, so they must not outlive this function. A repeated
  // attribute keeps its last value.
  std::map<std::string_view, std::string_view> attrs;
  for (size_t i = 0; i < tag.size();) {
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    std::string_view name = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (name.empty() || name == "/") break;
      continue;  // an attribute without a value
    }
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    char quote = tag[i++];
    size_t close = tag.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    attrs[name] = tag.substr(i, close - i);
    i = close + 1;
  }
  // A number, optionally "px"; nothing else may follow.
  auto length = [](std::string_view v) -> std::optional<float> {
    // strtod needs a terminated string, which a view into the buffer is not. "12px" and "12" give
    // 12; "50%" and "10mm" leave a remainder and give nullopt.
    std::string s(v);
    char* stop = nullptr;
    double d = std::strtod(s.c_str(), &stop);
    if (stop == s.c_str()) return std::nullopt;
    std::string_view rest(stop);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    if (!rest.empty() && rest != "px") return std::nullopt;
    return float(d);
  };
  auto w = attrs.find("width"), h = attrs.find("height");
  if (w != attrs.end() && h != attrs.end()) {
    std::optional<float> fw = length(w->second), fh = length(h->second);
    if (!fw || !fh || *fw <= 0 || *fh <= 0) return std::nullopt;
    return std::pair{*fw, *fh};
  }
  auto box = attrs.find("viewBox");
  // With just one of width and height the final size is not worked out here; the caller rasterises
  // to learn it.
  if (w != attrs.end() || h != attrs.end() || box == attrs.end()) return std::nullopt;
  float v[4];
  std::string s(box->second);
  const char* p = s.c_str();
  // Reads four numbers separated by spaces or commas. "0 0 24 16" gives v = {0, 0, 24, 16} and so
  // a size of 24 x 16; the origin is ignored.
  for (float& x : v) {
    while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* stop = nullptr;
    x = float(std::strtod(p, &stop));
    if (stop == p) return std::nullopt;
    p = stop;
  }
  if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
  return std::pair{v[2], v[3]};
}

// The rasteriser's pixel size for a picture of the declared size asked at
// w x h: one scale for both axes (the smaller), sides rounded up.
std::pair<int, int> SvgPixelSize(std::pair<float, float> declared, int w, int h) {
  // Declared 100 x 50 asked at 150 x 80 gives min(1.5, 1.6) = 1.5, hence 150 x 75: the proportions
  // win over the requested box.
  float scale = std::min(float(w) / declared.first, float(h) / declared.second);
  return {int(std::ceil(declared.first * scale)), int(std::ceil(declared.second * scale))};
}

// Rasterised at w x h; w = h = 0 for the native size.
SDL_Surface* RasteriseSvg(const fs::path& file, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  // Only w is tested, so callers pass both sides or neither. The loaders leave the stream open,
  // hence the close below. The caller owns the surface, which is null on failure.
  SDL_Surface* s = w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return s;
}

// 24 at 1.5 gives 36. The lower bound of 1 matters: a side rounded to 0 would make RasteriseSvg
// draw the native size.
int ScaledSide(int native, float ppu) { return std::clamp(int(std::lround(native * ppu)), 1, kMaxRasterSide); }

// A PNG's size from its header, without decoding it.
std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
  // Just enough for the 8-byte signature, the chunk length and type (4 each), then width and
  // height (4 each).
  unsigned char b[24];
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return std::nullopt;
  size_t n = SDL_RWread(rw, b, 1, sizeof b);
  SDL_RWclose(rw);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return std::nullopt;
  // The header stores numbers with the high byte first: 00 00 01 2C is 300. A value with the top
  // bit set comes out negative and is refused below.
  auto be = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
  int w = be(16), h = be(20);
  if (w <= 0 || h <= 0) return std::nullopt;
  return std::pair{w, h};
}
}  // namespace

// [SECTION] SpriteSet

SpritePtr SpriteSet::Find(std::string_view name) const {
  auto it = m_sprites.find(name);
  return it == m_sprites.end() ? nullptr : it->second;
}

// The names come out sorted, as the map keeps its keys in order.
std::vector<std::string> SpriteSet::Names() const {
  std::vector<std::string> out;
  for (auto& [n, s] : m_sprites) out.push_back(n);
  return out;
}

void SpriteSet::Add(SpritePtr sprite) {
  // std::move is only a cast here, so the name is read before the pointer is taken. A sprite of
  // the same name is replaced; null is ignored.
  if (sprite) m_sprites[sprite->name] = std::move(sprite);
}

// [SECTION] Roots

const std::vector<fs::path>& Assets::Roots() {
  Store& s = S();
  if (!s.rootsSet) {
    s.rootsSet = true;
    s.roots = {fs::path(EXAMYEAR_GENERATED_DIR)};
    // Read once, when the defaults are filled in; an empty value counts as unset.
    const char* env = std::getenv("EXAMYEAR_RESOURCES");
    s.roots.push_back(env && *env ? fs::path(env) : fs::path(EXAMYEAR_RESOURCE_DIR));
  }
  return s.roots;
}

void Assets::SetRoots(std::vector<fs::path> roots) {
  // Cached entries are keyed by path alone, so anything loaded from the old roots would otherwise
  // still be returned. SpriteSet pointers handed out earlier become invalid.
  ClearCache();
  S().roots = std::move(roots);
  S().rootsSet = true;
}

std::optional<fs::path> Assets::Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!SafePath(path)) return std::nullopt;
  std::error_code ec;
  // Roots are the outer loop, so root order beats extension order: a .png in the first root wins
  // over an .svg in the second. File system errors count as "not there".
  for (const fs::path& root : Roots())
    for (std::string_view ext : extensions) {
      fs::path file = root / (std::string(path) + std::string(ext));
      if (fs::is_regular_file(file, ec)) return file;
    }
  return std::nullopt;
}

std::vector<std::string> Assets::ListTextures(std::string_view folder) {
  // A set, so a picture present in two roots, or as both .svg and .png, is listed once.
  std::set<std::string> names;
  if (!SafePath(folder)) return {};
  std::error_code ec;
  for (const fs::path& root : Roots()) {
    fs::path dir = root / std::string(folder);
    if (!fs::is_directory(dir, ec)) continue;
    for (auto& e : fs::directory_iterator(dir, ec)) {
      std::string ext = e.path().extension().string();
      if (e.is_regular_file(ec) && (ext == ".svg" || ext == ".png"))
        names.insert(std::string(folder) + "/" + e.path().stem().string());
    }
  }
  return {names.begin(), names.end()};
}

// [SECTION] Pictures

TexturePtr Assets::Texture(std::string_view path) {
  Store& s = S();
  const float ppu = UIScaler::Main().PixelsPerUnit();
  std::string key(path);
  if (auto it = s.pictures.find(key); it != s.pictures.end()) {
    // A PNG has no better size; an SVG is redrawn for a new scale.
    auto& pic = it->second;
    pic.asked = ++s.asks;
    // Returned as it stands: a remembered failure, a raster for this scale, or a PNG. An SVG
    // cached for another scale falls through and gets a new Texture object, which is why
    // RasteriseAgain puts the old object back itself.
    if (!pic.texture || pic.ppu == ppu || pic.ppu == 0) return pic.texture;
  }
  std::optional<fs::path> file = Resolve(path, {".svg", ".png"});
  // The cache goes by the scale; the raster by the size the picture is shown at.
  const float cachePpu = ppu;
  // With ppu 2 and a boost of 3 the raster is drawn at 6 but cached under 2, so the next request
  // at ppu 2 is still a hit.
  const float rasterPpu = [&] {
    auto b = s.boost.find(key);
    return b == s.boost.end() ? ppu : ppu * b->second;
  }();
  if (!file) {
    WarnOnce(path, "[Assets.Texture] no picture at \"" + key + "\"");
    // Caching the null spares later requests the disk search; a file added afterwards is noticed
    // only after ClearCache.
    s.pictures[key] = {nullptr, ppu};
    return nullptr;
  }
  Renderer* r = Renderer::Main();
  if (!r) {
    Log::Error("[Assets.Texture] no renderer for \"" + key + "\"");
    // Nothing is cached here, so the same request can succeed once a renderer exists.
    return nullptr;
  }
  // The pixels are drawn when the texture is first drawn; only a picture
  // whose size its header does not tell is read now.
  const fs::path where = *file;
  auto failed = [path = key, where] {
    WarnOnce(path, "[Assets.Texture] cannot read \"" + where.string() + "\": " + IMG_GetError());
  };
  // For the deferred ones: may run on a worker, so it only says why.
  auto pixels = [where](SDL_Surface* s) {
    // The error text travels with the result instead of going through WarnOnce, which would change
    // the shared set from another thread.
    if (s) return engine::Texture::Pixels{s, {}};
    return engine::Texture::Pixels{nullptr, "[Assets.Texture] cannot read \"" + where.string() + "\": " + IMG_GetError()};
  };
  TexturePtr t;
  if (file->extension() == ".svg") {
    if (std::optional<std::pair<float, float>> declared = SvgDeclaredSize(where)) {
      // A picture declared larger than a texture can be is refused before
      // any pixels are drawn (100000 x 100000 would be a 40 GB raster).
      const float scale = std::max(ppu, 1.0f);
      // Written as !(a <= b) so that a NaN size is refused as well. At ppu 2 a declared width of
      // 5000 needs 10000 pixels and is refused. The boost is not counted here; ScaledSide clamps
      // the boosted size instead.
      if (!(declared->first * scale <= float(kMaxRasterSide)) || !(declared->second * scale <= float(kMaxRasterSide))) {
        std::string line = "[Assets.Texture] \"" + where.string() + "\" declares ";
        line += std::to_string(declared->first) + " x " + std::to_string(declared->second);
        line += ", larger than the " + std::to_string(kMaxRasterSide) + "-pixel side a picture may have; not shown";
        WarnOnce(path, line);
        s.pictures[key] = {nullptr, ppu};
        return nullptr;
      }
      const int nativeW = int(std::ceil(declared->first)), nativeH = int(std::ceil(declared->second));
      int w = 0, h = 0;  // native
      std::pair<int, int> px{nativeW, nativeH};
      if (std::fabs(rasterPpu - 1.0f) >= 1e-4f) {
        w = ScaledSide(nativeW, rasterPpu);
        h = ScaledSide(nativeH, rasterPpu);
        // The texture states its size before any pixels exist, so the size is computed with the
        // rasteriser's own rounding. 24 x 24 at 1.5 asks for 36 x 36 and gives 36 x 36.
        px = SvgPixelSize(*declared, w, h);
      }
      // Everything is captured by value, because the function runs after this call has returned.
      t = std::make_shared<engine::Texture>(px.first, px.second, key,
                                            [where, w, h, pixels] { return pixels(RasteriseSvg(where, w, h)); });
      // The design size stays native whatever the raster's scale, so layouts do not change when a
      // picture is redrawn.
      t->designWidth = float(nativeW);
      t->designHeight = float(nativeH);
    } else {
      // No usable declared size: draw once at native size to learn it, then again if the scale
      // calls for it. surf and native may be the same surface, which the frees below allow for.
      SDL_Surface* native = RasteriseSvg(where, 0, 0);
      SDL_Surface* surf = native;
      if (native && std::fabs(rasterPpu - 1.0f) >= 1e-4f) {
        surf = RasteriseSvg(where, ScaledSide(native->w, rasterPpu), ScaledSide(native->h, rasterPpu));
        if (!surf) failed();
      } else if (!native) {
        failed();
      }
      if (surf) t = r->CreateTexture(surf, key);
      if (t) {
        t->designWidth = float(native->w);
        t->designHeight = float(native->h);
      }
      if (surf != native) SDL_FreeSurface(surf);
      SDL_FreeSurface(native);
    }
  } else if (std::optional<std::pair<int, int>> size = PngSize(where)) {
    t = std::make_shared<engine::Texture>(size->first, size->second, key,
                                          [where, pixels] { return pixels(IMG_Load(where.c_str())); });
  } else if (SDL_Surface* surf = IMG_Load(where.c_str())) {
    // The header did not give a size, so the file is decoded now and the texture takes its size
    // from the surface.
    t = r->CreateTexture(surf, key);
    SDL_FreeSurface(surf);
  } else {
    failed();
  }
  // A failed load is stored too, as a null texture, so a broken file is not read again on each
  // request.
  s.pictures[key] = {t, file->extension() == ".svg" ? cachePpu : 0.0f, ++s.asks};
  return t;
}

size_t Assets::RasteriseAgain() {
  Store& s = S();
  const float ppu = UIScaler::Main().PixelsPerUnit();
  // Keys are copied first because the loop below erases and inserts entries, which would upset an
  // iteration over the map.
  std::vector<std::string> stale;
  for (const auto& [key, pic] : s.pictures)
    if (pic.texture && pic.ppu != 0 && pic.ppu != ppu) stale.push_back(key);
  for (const std::string& key : stale) {
    TexturePtr held = s.pictures[key].texture;
    // With the entry gone, Texture(key) misses and builds a new object; held keeps the old one
    // alive meanwhile.
    s.pictures.erase(key);
    TexturePtr fresh = Texture(key);
    // The old object returns under the new scale. If the redraw failed it keeps its old raster and
    // is not tried again at this scale.
    s.pictures[key] = {held, ppu};
    std::erase_if(s.rasterising, [&](const Store::Swap& w) { return w.held == held; });  // an older scale's
    if (fresh) s.rasterising.push_back({held, fresh});
  }
  SwapRasterised(!engine::Texture::BackgroundWorkRunning());
  return stale.size();
}

void Assets::WantPixels(const TexturePtr& texture, float width, float height) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return;
  // The larger ratio decides: a 100 x 50 raster shown at 200 x 80 gives max(2, 1.6) = 2.
  const float k = std::max(width / float(texture->width), height / float(texture->height));
  if (k <= 1.15f) return;  // near enough: not worth a new raster
  Store& s = S();
  auto it = s.pictures.find(texture->key);
  // The texture must be the very object cached under its key; one that merely shares the key, or
  // was dropped from the cache, is left alone.
  if (it == s.pictures.end() || it->second.texture != texture || it->second.ppu == 0) return;  // not an SVG of ours
  float& boost = s.boost.try_emplace(texture->key, 1.0f).first->second;
  // The current raster already includes the old boost, so the factors multiply: 2 x 3 gives 6,
  // while 4 x 3 is cut to 8. At 8 the next test returns early, which stops endless redraws.
  const float wanted = std::min(boost * k, 8.0f);
  if (wanted <= boost * 1.15f) return;  // at the cap already
  boost = wanted;
  const std::string key = texture->key;
  // Key and scale are copied before the erase invalidates the iterator. The old scale is stored
  // again afterwards, so RasteriseAgain still sees the entry as stale if the scaler has moved on.
  const float ppu = it->second.ppu;
  TexturePtr held = texture;
  s.pictures.erase(it);
  TexturePtr fresh = Texture(key);
  s.pictures[key] = {held, ppu};
  std::erase_if(s.rasterising, [&](const Store::Swap& w) { return w.held == held; });
  if (fresh) s.rasterising.push_back({held, fresh});
  SwapRasterised(!engine::Texture::BackgroundWorkRunning());
}

size_t Assets::Rasterising() { return S().rasterising.size(); }

void Assets::SetUnheldBudget(size_t bytes) {
  // A smaller budget takes effect at once.
  S().unheldBudget = bytes;
  TrimPictures();
}
size_t Assets::UnheldBudget() { return S().unheldBudget; }

size_t Assets::TrimPictures() {
  Store& s = S();
  // Pictures only the store holds: no view, sprite or set draws them now.
  struct Unheld {
    uint64_t asked;
    size_t bytes;
    // Points at the map's own key, valid only until entries are erased; the names to drop are
    // therefore copied before the erasing loop.
    const std::string* key;
  };
  std::vector<Unheld> unheld;
  size_t bytes = 0;
  for (const auto& [key, pic] : s.pictures)
    if (pic.texture && pic.texture.use_count() == 1) {
      // Counted from the dimensions, so a picture whose pixels are not made yet weighs the same as
      // a finished one.
      const size_t b = size_t(pic.texture->width) * size_t(pic.texture->height) * 4;
      unheld.push_back({pic.asked, b, &key});
      bytes += b;
    }
  if (bytes <= s.unheldBudget) return 0;
  std::sort(unheld.begin(), unheld.end(), [](const Unheld& a, const Unheld& b) { return a.asked < b.asked; });
  std::vector<std::string> drop;
  // Drops from the oldest until the rest fits. With a budget of 24 MB and pictures of 10, 10 and 8
  // MB, dropping the first leaves 18 and the loop stops.
  for (const Unheld& u : unheld) {
    if (bytes <= s.unheldBudget) break;
    bytes -= u.bytes;
    drop.push_back(*u.key);
  }
  for (const std::string& key : drop) s.pictures.erase(key);
  return drop.size();
}

Assets::Census Assets::Cached() {
  Census c;
  for (const auto& [key, pic] : S().pictures) {
    if (!pic.texture) continue;
    ++c.pictures;
    if (pic.texture.use_count() == 1) {
      ++c.unheld;
      c.unheldBytes += size_t(pic.texture->width) * size_t(pic.texture->height) * 4;
    }
    if (size_t b = pic.texture->RendererBytes()) {
      ++c.onRenderer;
      c.bytes += b;
    }
  }
  return c;
}

size_t Assets::SwapRasterised(bool wait) {
  Store& s = S();
  std::erase_if(s.rasterising, [wait](Store::Swap& w) {
    // Without wait, unfinished rasters stay queued for a later call. Otherwise the held object
    // takes the pixels, and dropping the entry releases the donor.
    if (!wait && !w.fresh->PixelsMade()) return false;
    w.held->TakeFrom(*w.fresh);
    return true;
  });
  return s.rasterising.size();
}

SpritePtr Assets::Sprite(std::string_view path) {
  TexturePtr t = Texture(path);
  if (!t) return nullptr;
  // Each call makes a new Sprite, but they share the cached Texture and so all show a redrawn
  // raster.
  auto sp = std::make_shared<engine::Sprite>();
  sp->texture = t;
  sp->width = t->designWidth;
  sp->height = t->designHeight;
  size_t slash = path.rfind('/');
  sp->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  return sp;
}

engine::SpriteSet* Assets::GetSpriteSet(std::string_view path) {
  Store& s = S();
  // The store owns the set; the pointer is good until ClearCache or SetRoots. A cached set also
  // holds its sprites' textures, which keeps them out of TrimPictures.
  if (auto it = s.spriteSets.find(path); it != s.spriteSets.end()) return it->second.get();
  std::vector<std::string> files = ListTextures(path);
  // Failures are not cached: the folder is listed again on each call, though the warning comes
  // once.
  if (files.empty()) {
    WarnOnce(path, "[Assets.SpriteSet] no sprite set at \"" + std::string(path) + "\"");
    return nullptr;
  }
  size_t slash = path.rfind('/');
  auto set = std::make_unique<engine::SpriteSet>(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  for (const std::string& f : files)
    if (SpritePtr sp = Sprite(f)) set->Add(std::move(sp));
  if (set->Size() == 0) return nullptr;
  // Taken before the move below, which leaves set empty.
  engine::SpriteSet* raw = set.get();
  s.spriteSets.emplace(std::string(path), std::move(set));
  return raw;
}

// [SECTION] Text

std::optional<std::string> Assets::Text(std::string_view path) {
  std::optional<fs::path> file = Resolve(path, {".json", ".txt"});
  if (!file) {
    Log::Warning("[Assets.Text] no text asset at \"" + std::string(path) + "\"");
    return std::nullopt;
  }
  // Binary mode keeps the bytes as they are, with no newline conversion. Text is not cached, so
  // each call reads the file again.
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes and gives an empty string, since
  // copying nothing marks only ss as failed.
  if (!in.good() && !in.eof()) {
    Log::Error("[Assets.Text] cannot read \"" + file->string() + "\"");
    return std::nullopt;
  }
  return ss.str();
}

// [SECTION] Layouts

void Assets::RegisterLayout(std::string path, LayoutFn build) {
  // Refusing empty builders here lets Instantiate call what it finds without a check. Registering
  // a path again replaces its builder.
  if (!build) {
    Log::Error("[Assets.RegisterLayout] empty builder for \"" + path + "\"");
    return;
  }
  S().layouts[std::move(path)] = std::move(build);
}

bool Assets::HasLayout(std::string_view path) { return S().layouts.find(path) != S().layouts.end(); }

View* Assets::Instantiate(std::string_view path, View* parent) {
  auto it = S().layouts.find(path);
  if (it == S().layouts.end()) {
    Log::Error("[Assets.Instantiate] no layout \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (!parent) {
    Log::Error("[Assets.Instantiate] no parent for \"" + std::string(path) + "\"");
    return nullptr;
  }
  // Copy: the builder may register layouts itself.
  LayoutFn build = it->second;
  // Calls the copy, so a builder that replaces its own entry does not destroy the function while
  // it runs.
  std::unique_ptr<View> v = build();
  if (!v) {
    Log::Error("[Assets.Instantiate] layout \"" + std::string(path) + "\" built nothing");
    return nullptr;
  }
  // The parent takes ownership; the returned pointer is only a way to reach the new child.
  return parent->AddChild(std::move(v));
}

// Textures still held elsewhere live on, but the store no longer knows them: WantPixels ignores
// them and RasteriseAgain skips them. Roots and the unheld budget are kept, and paths already
// warned about may warn once more.
void Assets::ClearCache() {
  Store& s = S();
  s.pictures.clear();
  s.rasterising.clear();
  s.boost.clear();
  s.spriteSets.clear();
  s.reported.clear();
}

}  // namespace engine
