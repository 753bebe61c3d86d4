// The JSON operations of ResourceManager.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  // One read into a buffer of the file's size (tables are read at every start).
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw DataError("cannot open \"" + path + "\" for reading: " + std::strerror(errno));
  struct stat st {};
  std::string text;
  // One byte more than the size, so the read that finds the end needs no
  // larger buffer (and no copy of what was read).
  if (fstat(fd, &st) == 0 && st.st_size > 0) text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == text.size()) text.resize(text.size() + 4096);  // the file grew, or its size was unknown
    ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = errno;
      close(fd);
      throw DataError("cannot read \"" + path + "\": " + std::strerror(code));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(done);
  return text;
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
