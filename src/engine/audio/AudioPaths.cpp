/*
 * Joins a relative resource path to two build-time roots and returns the first regular file found;
 * roots are the outer loop, so a generated file with the last extension beats an authored one with
 * the first.
 */
#include "engine/audio/AudioPaths.h"

#include <system_error>

namespace engine {

std::filesystem::path ResolveResourceFile(std::string_view resourcePath,
                                          std::initializer_list<std::string_view> extensions) {
  namespace fs = std::filesystem;
  static const char* const kRoots[] = {EXAMYEAR_GENERATED_DIR, EXAMYEAR_RESOURCE_DIR};
  // A path that climbs out of the resource roots is refused.
  fs::path relative{std::string(resourcePath)};
  // Joining an absolute path to a root would discard the root, so it is rejected before the
  // search.
  if (relative.empty() || relative.is_absolute()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  for (const char* root : kRoots) {
    for (std::string_view ext : extensions) {
      fs::path candidate = fs::path(root) / relative;
      candidate += std::string(ext);
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return {};
}

}  // namespace engine
