#pragma once
// ResourceManager: the one static facade through which the program reads its
// packaged resources (paths relative to the resource roots, no extension) and
// writes records as JSON files.
//
// The JSON operations live in ResourceManagerJson.cpp, the picture, audio
// and layout operations in ResourceManagerAssets.cpp.
//
// [SECTION] Pictures, audio and layouts
// - LoadTex(name): the picture "Textures/<name>"; LoadTex(folder, name) the
//   picture "Textures/<folder>/<name>"; LoadProfile, LoadRole, LoadTheme,
//   LoadPicture, LoadIcon: LoadTex of the folders "Profiles", "Busts",
//   "Themes", "Pictures", "Icons". A missing picture is none (nullptr; the
//   store logs a warning once per path), so an image given it shows nothing.
// - LoadAllTex(name): every picture at or below "Textures/<name>", in path
//   order.
// - LoadAudio(folder, name): the clip "Audios/<folder>/<name>";
//   LoadAudio(name) the clip "Audios/<name>"; none when missing.
// - LoadMaterial(path): a new material of that name from the engine's
//   registry of draw effects; none (nullptr, a warning) when nobody
//   registered it.
// - Create(path, parent): a new instance of the layout at `path` as the last
//   child of parent; its view (whose rectangle the caller lays out), or
//   nullptr when the layout is missing (an error of the content, logged).
//
// [SECTION] JSON
// - LoadJsonResources<T>(path): the text asset "<path>.json" among the
//   resources, mapped onto T.
// - LoadJson<T>(path): the file at `path` on the file system, mapped onto T.
//   Non-ASCII characters may stand as themselves or as \u escapes.
// - SaveJson(path, content): writes content as JSON text, UTF-8, non-ASCII as
//   itself and JSON's escapes where needed, replacing the file atomically
//   (temporary file, flush, rename). Returns false and logs an error when the
//   write fails; the previous file is then left as it was.
// T is a record type (JsonFields.h), an OrderedMap<std::string, record> (an
// object of records in document order) or nlohmann::ordered_json, each read
// by JsonMapper. Loading failures throw DataError naming the path, record id
// and field.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "examyear/data/DataError.h"
#include "examyear/data/JsonFields.h"
#include "examyear/data/JsonMapper.h"
#include "examyear/data/OrderedMap.h"

namespace engine {
class AudioClip;
class Material;
class View;
struct Sprite;
}  // namespace engine

class ResourceManager {
 public:
  // [SECTION] Pictures
  static std::shared_ptr<engine::Sprite> LoadTex(std::string_view name);
  static std::shared_ptr<engine::Sprite> LoadTex(std::string_view folder, std::string_view name);
  static std::vector<std::shared_ptr<engine::Sprite>> LoadAllTex(std::string_view name);
  static std::shared_ptr<engine::Sprite> LoadProfile(std::string_view name) { return LoadTex("Profiles", name); }
  static std::shared_ptr<engine::Sprite> LoadRole(std::string_view name) { return LoadTex("Busts", name); }
  static std::shared_ptr<engine::Sprite> LoadTheme(std::string_view name) { return LoadTex("Themes", name); }
  static std::shared_ptr<engine::Sprite> LoadPicture(std::string_view name) { return LoadTex("Pictures", name); }
  static std::shared_ptr<engine::Sprite> LoadIcon(std::string_view name) { return LoadTex("Icons", name); }

  // [SECTION] Audio
  static std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view folder, std::string_view name);
  static std::shared_ptr<engine::AudioClip> LoadAudio(std::string_view name);

  // [SECTION] Materials
  static std::shared_ptr<engine::Material> LoadMaterial(std::string_view path);

  // [SECTION] Layouts
  static engine::View* Create(std::string_view path, engine::View* parent);

  // [SECTION] JSON
  template <class T>
  static T LoadJsonResources(std::string_view path) {
    std::string file;
    std::string text = ReadTextResource(path, &file);
    return FromJsonText<T>(text, file);
  }
  template <class T>
  static T LoadJson(const std::string& path) {
    return FromJsonText<T>(ReadTextFile(path), path);
  }
  template <class T>
  static bool SaveJson(const std::string& path, const T& content) {
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>)
      return WriteTextFile(path, ToJsonText(content));
    else
      return WriteTextFile(path, ToJsonText(WriteJsonRecord(content)));
  }

  // The text of the resource "<path>.json"; *file receives the file used.
  // Throws DataError when it is missing or unreadable.
  static std::string ReadTextResource(std::string_view path, std::string* file = nullptr);
  // Throws DataError when the file is missing or unreadable.
  static std::string ReadTextFile(const std::string& path);
  // The save text form: indented, UTF-8 as itself, invalid UTF-8 replaced.
  static std::string ToJsonText(const nlohmann::ordered_json& value);
  // Atomic replace; false (and an error line) on failure.
  static bool WriteTextFile(const std::string& path, std::string_view text);

  // Maps JSON text onto T; `where` names the source in error messages.
  template <class T>
  static T FromJsonText(std::string_view text, std::string_view where) {
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
      return JsonMapper::ReadTree(text, where);
    } else if constexpr (JsonRecord<T>) {
      T out{};
      JsonMapper::ReadRecord(text, JsonFieldSlots<T>(), &out, where);
      return out;
    } else {
      T out{};
      MapSink<typename T::value_type::second_type> sink(out);
      JsonMapper::ReadTable(text, JsonFieldSlots<typename T::value_type::second_type>(), sink, where);
      return out;
    }
  }

 private:
  // Where JsonMapper puts the records of an object of records.
  template <JsonRecord V>
  class MapSink : public JsonMapper::TableSink {
   public:
    explicit MapSink(OrderedMap<std::string, V>& map) : m_map(map) {}
    void* Add(std::string_view id) override { return m_map.try_append(id); }
    void Read(uint64_t) override {}
    void Drop(std::string_view id) override { m_map.erase(id); }

   private:
    OrderedMap<std::string, V>& m_map;
  };
};
