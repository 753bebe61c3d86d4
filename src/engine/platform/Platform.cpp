#include "engine/platform/Platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/log/Log.h"

namespace engine::Platform {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

std::string ErrnoText(int code) { return std::strerror(code); }

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string DataPath() {
  if (const char* env = std::getenv("EXAMYEAR_DATA_DIR"); env && *env) {
    std::string error;
    if (!CreateFolder(env, &error)) Log::Error("[Platform.DataPath] " + error);
    return WithSlash(env);
  }
  static const std::string pref = [] {
    char* p = SDL_GetPrefPath("ExamYear", "ExamYear");
    if (!p) {
      Log::Error(std::string("[Platform.DataPath] no preference path: ") + SDL_GetError() + "; using ./ExamYearData/");
      std::string fallback = "./ExamYearData/";
      CreateFolder(fallback);
      return fallback;
    }
    std::string s = WithSlash(p);
    SDL_free(p);
    return s;
  }();
  return pref;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot open \"" + path + "\" for reading: " + ErrnoText(errno));
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) {
    Fail(error, "cannot read \"" + path + "\"");
    return std::nullopt;
  }
  return std::move(out).str();
}

bool WriteFile(const std::string& path, std::string_view content, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::string temp = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create \"" + temp + "\": " + ErrnoText(errno));

  auto abandon = [&](const std::string& what) {
    int code = errno;
    close(fd);
    unlink(temp.c_str());
    return Fail(error, what + " \"" + temp + "\": " + ErrnoText(code));
  };
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write");
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return abandon("cannot flush");
  if (close(fd) != 0) {
    int code = errno;
    unlink(temp.c_str());
    return Fail(error, "cannot close \"" + temp + "\": " + ErrnoText(code));
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    int code = errno;
    unlink(temp.c_str());
    return Fail(error, "cannot replace \"" + path + "\": " + ErrnoText(code));
  }
  // Make the rename itself durable.
  int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool CreateFolder(const std::string& path, std::string* error) {
  if (path.empty()) return Fail(error, "cannot create a folder with an empty name");
  // Nearly always the folder is there already: one look-up answers that.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (std::filesystem::is_directory(path)) return true;
  if (ec) return Fail(error, "cannot create folder \"" + path + "\": " + ec.message());
  return Fail(error, "cannot create folder \"" + path + "\": a file of that name exists");
}

}  // namespace engine::Platform
