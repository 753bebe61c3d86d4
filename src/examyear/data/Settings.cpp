/*
 * Keeps the settings in one process-wide map that is filled from the settings file on first use.
 * The getters, Has, Keys and Set all reach it through Loaded(), which triggers Reload; Reload
 * hands the text to LoadFromText, which swaps in the new values. A load that fails leaves the map
 * empty but marked as loaded. The typed getters then check the kind of the value found and log a
 * mismatch.
 */
#include "examyear/data/Settings.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

constexpr std::string_view SETTINGS_PATH = "settings";

struct Store {
  bool loaded = false;
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, nlohmann::json, std::less<>> values;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Reload and LoadFromText must use TheStore() instead of this, or the first load would call itself
// without end.
Store& Loaded() {
  Store& store = TheStore();
  if (!store.loaded) Settings::Reload();
  return store;
}

// The pointer goes into the store, so it holds only until the next load clears the values.
const nlohmann::json* Find(std::string_view key) {
  Store& store = Loaded();
  auto it = store.values.find(key);
  return it == store.values.end() ? nullptr : &it->second;
}

void WrongKind(std::string_view key, const char* wanted) {
  engine::Log::Error("[Settings.Get] setting " + std::string(key) + " is not a " + wanted);
}

}  // namespace

bool Settings::LoadFromText(std::string_view text) {
  Store& store = TheStore();
  // Set before parsing, so a broken file is not read and logged again at every lookup.
  store.loaded = true;
  store.values.clear();
  // The false turns exceptions off: bad text comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    engine::Log::Error("[Settings.Load] the settings file is not valid JSON");
    return false;
  }
  if (!doc.is_object()) {
    engine::Log::Error("[Settings.Load] the settings file is not a JSON object");
    return false;
  }
  // Members gather in a map of their own, so a refused one halfway leaves the store empty, not
  // half filled.
  std::map<std::string, nlohmann::json, std::less<>> values;
  for (auto& [key, value] : doc.items()) {
    // A null member is refused as well, and a single refused member drops the whole file.
    if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
      engine::Log::Error("[Settings.Load] setting " + key + " is not a string, number or bool");
      return false;
    }
    values[key] = value;
  }
  store.values = std::move(values);
  return true;
}

void Settings::Reload() {
  std::optional<std::string> text = engine::Assets::Text(SETTINGS_PATH);
  if (!text) {
    Store& store = TheStore();
    store.loaded = true;
    store.values.clear();
    engine::Log::Error("[Settings.Load] there is no settings file (resources/settings.json)");
    return;
  }
  LoadFromText(*text);
}

std::optional<std::string> Settings::GetString(std::string_view key) {
  const nlohmann::json* v = Find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    WrongKind(key, "string");
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<bool> Settings::GetBool(std::string_view key) {
  const nlohmann::json* v = Find(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) {
    WrongKind(key, "bool");
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<double> Settings::GetNumber(std::string_view key) {
  const nlohmann::json* v = Find(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) {
    // Integers and floats both count as numbers, so a 3 in the file reads as 3.0.
    WrongKind(key, "number");
    return std::nullopt;
  }
  return v->get<double>();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  // The fallback also stands in for a value of the wrong kind, after the error is logged.
  return GetString(key).value_or(std::string(fallback));
}
bool Settings::GetBool(std::string_view key, bool fallback) { return GetBool(key).value_or(fallback); }
double Settings::GetNumber(std::string_view key, double fallback) { return GetNumber(key).value_or(fallback); }

// True for a value of any kind, so a typed getter may still return nothing for the key.
bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

std::vector<std::string> Settings::Keys() {
  std::vector<std::string> keys;
  // The map keeps its keys sorted, so the list comes out in that order, not the file's.
  for (auto& [key, value] : Loaded().values) keys.push_back(key);
  return keys;
}

// Going through Loaded() reads the file first; otherwise the first later read would load it and
// wipe this change.
void Settings::Set(std::string_view key, std::string value) { Loaded().values[std::string(key)] = std::move(value); }
void Settings::Set(std::string_view key, bool value) { Loaded().values[std::string(key)] = value; }
void Settings::Set(std::string_view key, double value) { Loaded().values[std::string(key)] = value; }
