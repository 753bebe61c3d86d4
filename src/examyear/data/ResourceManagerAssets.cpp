// The picture, audio and layout operations of ResourceManager, over the
// engine's resource store.
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/View.h"
#include "examyear/data/ResourceManager.h"

namespace fs = std::filesystem;

namespace {
// Both prefixes end in a slash, so a name is appended directly: folder "Icons" and name "a" give
// "Textures/Icons/a".
constexpr std::string_view kTextures = "Textures/";
constexpr std::string_view kAudios = "Audios/";
}  // namespace

std::shared_ptr<engine::Sprite> ResourceManager::LoadTex(std::string_view name) {
  return engine::Assets::Sprite(std::string(kTextures) + std::string(name));
}

std::shared_ptr<engine::Sprite> ResourceManager::LoadTex(std::string_view folder, std::string_view name) {
  return engine::Assets::Sprite(std::string(kTextures) + std::string(folder) + "/" + std::string(name));
}

std::vector<std::shared_ptr<engine::Sprite>> ResourceManager::LoadAllTex(std::string_view name) {
  // Trailing slashes are stripped so that the same text can name a picture and a folder; an empty
  // name leaves "Textures", which walks the whole tree.
  std::string base = std::string(kTextures) + std::string(name);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The picture named by the path itself, then every picture in its folder
  // tree (each resource path once, whichever root holds it).
  std::set<std::string> paths;
  if (engine::Assets::Resolve(base, {".svg", ".png"})) paths.insert(base);
  for (const fs::path& root : engine::Assets::Roots()) {
    std::error_code ec;
    fs::path dir = root / base;
    if (!fs::is_directory(dir, ec)) continue;
    // The error_code overloads keep file system errors from throwing; a failed step ends the walk
    // of this root, and the paths gathered so far stay.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::string ext = it->path().extension().string();
      // The extension test is case-sensitive, so "a.PNG" is skipped.
      if (!it->is_regular_file(ec) || (ext != ".svg" && ext != ".png")) continue;
      // Taken relative to the root, not to dir, so the path keeps the "Textures/" prefix that
      // LoadTex also passes to the store. Without its extension, "Textures/Icons/a.svg" and
      // "Textures/Icons/a.png" both become "Textures/Icons/a" and load once.
      fs::path relative = it->path().lexically_relative(root);
      relative.replace_extension();
      paths.insert(relative.generic_string());
    }
  }
  std::vector<std::shared_ptr<engine::Sprite>> out;
  // The set yields plain string order, so "a10" comes before "a2". Pictures that fail to load are
  // left out, so the result holds no nullptr.
  for (const std::string& path : paths)
    if (auto sprite = engine::Assets::Sprite(path)) out.push_back(std::move(sprite));
  return out;
}

std::shared_ptr<engine::AudioClip> ResourceManager::LoadAudio(std::string_view folder, std::string_view name) {
  return engine::AudioClip::Load(std::string(kAudios) + std::string(folder) + "/" + std::string(name));
}

std::shared_ptr<engine::AudioClip> ResourceManager::LoadAudio(std::string_view name) {
  return engine::AudioClip::Load(std::string(kAudios) + std::string(name));
}

engine::View* ResourceManager::Create(std::string_view path, engine::View* parent) {
  return engine::Assets::Instantiate(path, parent);
}

std::shared_ptr<engine::Material> ResourceManager::LoadMaterial(std::string_view path) {
  auto material = engine::Materials::Create(path);
  // The warning does not replace the result: the caller still receives nullptr.
  if (!material) {
    std::string line = "[ResourceManager.LoadMaterial] no material \"";
    line += path;
    line += "\"";
    engine::Log::Warning(line);
  }
  return material;
}
