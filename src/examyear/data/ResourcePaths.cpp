/*
 * Turns resource paths into files on disk by trying the authored root, then the generated one. The
 * path forms are built from the text forms, so both follow the same environment lookup, which is
 * made afresh on each call.
 */
#include "examyear/data/ResourcePaths.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace ResourcePaths {

std::string_view AuthoredRootText() {
  if (const char* env = std::getenv("EXAMYEAR_RESOURCES"); env && *env) return env;
  return EXAMYEAR_RESOURCE_DIR;
}

std::string_view GeneratedRootText() { return EXAMYEAR_GENERATED_DIR; }

fs::path AuthoredRoot() { return fs::path(AuthoredRootText()); }

fs::path GeneratedRoot() { return fs::path(GeneratedRootText()); }

fs::path Resolve(std::string_view resourcePath, std::string_view extension) {
  fs::path relative{std::string(resourcePath)};
  if (relative.empty() || relative.is_absolute()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  for (const fs::path& root : {AuthoredRoot(), GeneratedRoot()}) {
    fs::path candidate = root / relative;
    // Appends without a separator, so "a.b" with ".json" becomes "a.b.json"; replace_extension
    // would lose the ".b".
    candidate += std::string(extension);
    // With an error code a failed look-up counts as no file here instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace ResourcePaths
