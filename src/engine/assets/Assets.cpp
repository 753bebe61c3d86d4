#include "engine/assets/Assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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
constexpr int kMaxRasterSide = 8192;

struct Store {
  std::vector<fs::path> roots;
  bool rootsSet = false;
  struct Picture {
    TexturePtr texture;
    float ppu = 1;
  };
  std::unordered_map<std::string, Picture> pictures;
  std::set<std::string, std::less<>> reported;  // paths already warned about
  std::map<std::string, std::unique_ptr<engine::SpriteSet>, std::less<>> spriteSets;
  std::map<std::string, Assets::LayoutFn, std::less<>> layouts;
};
Store& S() {
  static Store s;
  return s;
}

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
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return path.find('\0') == std::string_view::npos;
}

SDL_Surface* LoadSvg(const fs::path& file, float ppu, int& nativeW, int& nativeH) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* native = IMG_LoadSVG_RW(rw);
  if (!native) {
    SDL_RWclose(rw);
    return nullptr;
  }
  nativeW = native->w;
  nativeH = native->h;
  if (std::fabs(ppu - 1.0f) < 1e-4f) {
    SDL_RWclose(rw);
    return native;
  }
  SDL_FreeSurface(native);
  int w = std::clamp(int(std::lround(nativeW * ppu)), 1, kMaxRasterSide);
  int h = std::clamp(int(std::lround(nativeH * ppu)), 1, kMaxRasterSide);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return sized;
}
}  // namespace

// [SECTION] SpriteSet

SpritePtr SpriteSet::Find(std::string_view name) const {
  auto it = m_sprites.find(name);
  return it == m_sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteSet::Names() const {
  std::vector<std::string> out;
  for (auto& [n, s] : m_sprites) out.push_back(n);
  return out;
}

void SpriteSet::Add(SpritePtr sprite) {
  if (sprite) m_sprites[sprite->name] = std::move(sprite);
}

// [SECTION] Roots

const std::vector<fs::path>& Assets::Roots() {
  Store& s = S();
  if (!s.rootsSet) {
    s.rootsSet = true;
    s.roots = {fs::path(EXAMYEAR_GENERATED_DIR)};
    const char* env = std::getenv("EXAMYEAR_RESOURCES");
    s.roots.push_back(env && *env ? fs::path(env) : fs::path(EXAMYEAR_RESOURCE_DIR));
  }
  return s.roots;
}

void Assets::SetRoots(std::vector<fs::path> roots) {
  ClearCache();
  S().roots = std::move(roots);
  S().rootsSet = true;
}

std::optional<fs::path> Assets::Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!SafePath(path)) return std::nullopt;
  std::error_code ec;
  for (const fs::path& root : Roots())
    for (std::string_view ext : extensions) {
      fs::path file = root / (std::string(path) + std::string(ext));
      if (fs::is_regular_file(file, ec)) return file;
    }
  return std::nullopt;
}

std::vector<std::string> Assets::ListTextures(std::string_view folder) {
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
    const auto& pic = it->second;
    if (!pic.texture || pic.ppu == ppu || pic.ppu == 0) return pic.texture;
  }
  std::optional<fs::path> file = Resolve(path, {".svg", ".png"});
  if (!file) {
    WarnOnce(path, "[Assets.Texture] no picture at \"" + key + "\"");
    s.pictures[key] = {nullptr, ppu};
    return nullptr;
  }
  Renderer* r = Renderer::Main();
  if (!r) {
    Log::Error("[Assets.Texture] no renderer for \"" + key + "\"");
    return nullptr;
  }
  bool svg = file->extension() == ".svg";
  int nativeW = 0, nativeH = 0;
  SDL_Surface* surf = svg ? LoadSvg(*file, ppu, nativeW, nativeH) : IMG_Load(file->c_str());
  if (!surf) {
    WarnOnce(path, "[Assets.Texture] cannot read \"" + file->string() + "\": " + IMG_GetError());
    s.pictures[key] = {nullptr, ppu};
    return nullptr;
  }
  TexturePtr t = r->CreateTexture(surf, key);
  SDL_FreeSurface(surf);
  if (t && svg) {
    t->designWidth = float(nativeW);
    t->designHeight = float(nativeH);
  }
  s.pictures[key] = {t, svg ? ppu : 0.0f};
  return t;
}

SpritePtr Assets::Sprite(std::string_view path) {
  TexturePtr t = Texture(path);
  if (!t) return nullptr;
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
  if (auto it = s.spriteSets.find(path); it != s.spriteSets.end()) return it->second.get();
  std::vector<std::string> files = ListTextures(path);
  if (files.empty()) {
    WarnOnce(path, "[Assets.SpriteSet] no sprite set at \"" + std::string(path) + "\"");
    return nullptr;
  }
  size_t slash = path.rfind('/');
  auto set = std::make_unique<engine::SpriteSet>(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  for (const std::string& f : files)
    if (SpritePtr sp = Sprite(f)) set->Add(std::move(sp));
  if (set->Size() == 0) return nullptr;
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
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) {
    Log::Error("[Assets.Text] cannot read \"" + file->string() + "\"");
    return std::nullopt;
  }
  return ss.str();
}

// [SECTION] Layouts

void Assets::RegisterLayout(std::string path, LayoutFn build) {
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
  std::unique_ptr<View> v = build();
  if (!v) {
    Log::Error("[Assets.Instantiate] layout \"" + std::string(path) + "\" built nothing");
    return nullptr;
  }
  return parent->AddChild(std::move(v));
}

void Assets::ClearCache() {
  Store& s = S();
  s.pictures.clear();
  s.spriteSets.clear();
  s.reported.clear();
}

}  // namespace engine
