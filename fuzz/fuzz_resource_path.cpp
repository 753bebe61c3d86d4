// Resource-name resolution never leaves the resource roots: whatever the
// name, a file found lies under one of them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "examyear/data/ResourcePaths.h"

namespace fs = std::filesystem;

namespace {
bool Under(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  // Resolving symbolic links and ".." first makes the comparison one of real locations, not of
  // spelling.
  fs::path f = fs::weakly_canonical(file, ec);
  fs::path r = fs::weakly_canonical(root, ec);
  // Compares whole path components, so /a/bc is not under /a/b; the bounded form also stops when
  // the file's path is the shorter one.
  auto [end, _] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return end == r.end();
}
}  // namespace

void FuzzResourcePath(const uint8_t* data, size_t size) {
  if (size > 4096) return;
  std::string name(reinterpret_cast<const char*>(data), size);
  // A NUL would end the path early in the system's file calls, so such names are skipped.
  if (name.find('\0') != std::string::npos) return;
  for (std::string_view ext : {".json", ".svg", ""}) {
    fs::path found = ResourcePaths::Resolve(name, ext);
    if (found.empty()) continue;
    if (!Under(found, ResourcePaths::AuthoredRoot()) && !Under(found, ResourcePaths::GeneratedRoot()))
      throw FuzzFailure("resolved outside the resource roots: " + found.string());
  }
}
