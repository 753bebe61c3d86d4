// The JSON operations of ResourceManager.
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/ResourcePaths.h"
#include "examyear/data/TextFile.h"

namespace {

// A resource path that may be looked up: relative, not empty, no "..".
bool UsableResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  // Goes through the parts between slashes, so only a whole part equal to ".." is refused:
  // "a/../b" fails at its second part, while "a..b" passes. With a trailing slash start ends up
  // equal to the size, and the last part checked is empty.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (path.substr(start, end - start) == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Adds a slash only where the root lacks one: "res" and "res/" both give "res/a.json" for
// "a.json". An empty root leaves the relative path as it is.
std::string JoinRoot(std::string_view root, std::string_view relative) {
  std::string s;
  s.reserve(root.size() + 1 + relative.size());
  s.append(root);
  if (!s.empty() && s.back() != '/') s += '/';
  s.append(relative);
  return s;
}

}  // namespace

std::string ResourceManager::ReadTextResource(std::string_view path, std::string* file) {
  // Each root is tried by opening the file straight away: no look-up before
  // the open, so a table costs what reading its bytes costs.
  std::string relative;
  // The 5 is the length of ".json", so the two appends need one allocation at most.
  relative.reserve(path.size() + 5);
  relative.append(path).append(".json");
  std::string_view authored = ResourcePaths::AuthoredRootText();
  std::string_view generated = ResourcePaths::GeneratedRootText();
  if (UsableResourcePath(path)) {
    std::string text;
    // The authored root comes first, so its file hides a generated one of the same path. Only a
    // root without a regular file there moves the search on; any other failure leaves Read as a
    // DataError.
    for (std::string_view root : {authored, generated}) {
      std::string candidate = JoinRoot(root, relative);
      if (TextFile::Read(candidate, text, TextFile::Want::RegularFile)) {
        if (file) *file = std::move(candidate);
        return text;
      }
    }
  }
  // A refused path ends here too, without any file having been opened.
  throw DataError("the resource \"" + std::string(path) + ".json\" is missing (looked in " + std::string(authored) +
                  " and " + std::string(generated) + ")");
}

std::string ResourceManager::ReadTextFile(const std::string& path) {
  std::string text;
  // With Want::File a missing file throws instead of returning false, so the result needs no
  // check.
  TextFile::Read(path, text, TextFile::Want::File);
  return text;
}

std::string ResourceManager::ToJsonText(const nlohmann::ordered_json& value) {
  // The replace handler puts U+FFFD where a string holds invalid UTF-8; the default handler would
  // throw.
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool ResourceManager::WriteTextFile(const std::string& path, std::string_view text) {
  std::string error;
  if (engine::Platform::WriteFile(path, text, &error)) return true;
  engine::Log::Error("[ResourceManager.SaveJson] " + error);
  return false;
}
