// The JSON operations of ResourceManager.
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/ResourcePaths.h"

std::string ResourceManager::ReadTextResource(std::string_view path, std::string* file) {
  auto resolved = ResourcePaths::Resolve(path, ".json");
  if (resolved.empty())
    throw DataError("the resource \"" + std::string(path) + ".json\" is missing (looked in " +
                    ResourcePaths::AuthoredRoot().string() + " and " + ResourcePaths::GeneratedRoot().string() + ")");
  if (file) *file = resolved.string();
  return ReadTextFile(resolved.string());
}

std::string ResourceManager::ReadTextFile(const std::string& path) {
  std::string error;
  auto text = engine::Platform::ReadFile(path, &error);
  if (!text) throw DataError(error);
  return std::move(*text);
}

std::string ResourceManager::ToJsonText(const nlohmann::ordered_json& value) {
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool ResourceManager::WriteTextFile(const std::string& path, std::string_view text) {
  std::string error;
  if (engine::Platform::WriteFile(path, text, &error)) return true;
  engine::Log::Error("[ResourceManager.SaveJson] " + error);
  return false;
}
