/*
 * Finds the data folder and reads, replaces and tidies whole files. WriteFile builds the new
 * content in a temporary file beside the target and renames it into place; a killed write leaves
 * that file behind, and RemoveStaleTemporaries later finds it by the name pattern the two share.
 * An atomic count of running writes tells the cleaner when this process's own temporaries may be
 * in use. Failure reasons go out through an optional error string.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

// WriteFile calls of this process under way: while there are none, its own
// temporary files are stale too (left by an earlier process of the same pid).
std::atomic<int> g_writesInFlight{0};

// Counts one write for as long as it is in scope, so every return path of WriteFile lowers the
// count again.
struct InFlight {
  InFlight() { ++g_writesInFlight; }
  ~InFlight() { --g_writesInFlight; }
};

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// "a/b.dat" gives "a", "/b.dat" gives "/" and a bare "b.dat" gives ".", so the result can always
// be opened as a folder name.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// The environment is looked at on every call, while SDL's path is found once and kept. A folder
// that cannot be made is still returned.
std::string DataPath() {
  if (const char* env = std::getenv("EXAMYEAR_DATA_DIR"); env && *env) {
    // Said once for a folder that cannot be made, not at every save.
    static std::mutex lock;
    static std::string failed;
    std::string error;
    if (!CreateFolder(env, &error)) {
      std::lock_guard<std::mutex> guard(lock);
      if (failed != env) Log::Error("[Platform.DataPath] " + error);
      failed = env;
    }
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
  // Copying an empty file sets failbit on out, not badbit on in, so an empty file gives an empty
  // string rather than nullopt.
  if (in.bad()) {
    Fail(error, "cannot read \"" + path + "\"");
    return std::nullopt;
  }
  return std::move(out).str();
}

bool WriteFile(const std::string& path, std::string_view content, std::string* error) {
  static std::atomic<unsigned> counter{0};
  InFlight inFlight;
  // A file of the chosen name may be left over by an earlier process that had
  // the same pid and was killed mid-write: then the next name is taken.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = path;
    temp.append(".tmp.").append(std::to_string(getpid())).append(".").append(std::to_string(counter++));
    // O_EXCL makes a name that is already taken fail with EEXIST instead of overwriting it; the
    // shared counter keeps threads of this process apart.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    int code = errno;
    if (fd < 0 && (code != EEXIST || attempt >= 1000))
      return Fail(error, "cannot create \"" + temp + "\": " + ErrnoText(code));
  }

  auto abandon = [&](const std::string& what) {
    // Saved first, because close and unlink may change errno before the message is built.
    int code = errno;
    close(fd);
    unlink(temp.c_str());
    return Fail(error, what + " \"" + temp + "\": " + ErrnoText(code));
  };
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what was really written.
    ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write");
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // Must come before the rename: otherwise a crash could leave the target's name on content that
  // never reached the disk.
  if (fsync(fd) != 0) return abandon("cannot flush");
  // The descriptor is not closed a second time when close fails, so this path cleans up without
  // abandon.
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
  // The target is already replaced here, so a failure to flush the folder does not turn the result
  // into false.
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

int RemoveStaleTemporaries(const std::string& path) {
  std::string folder = FolderOf(path);
  size_t slash = path.find_last_of('/');
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  const long self = static_cast<long>(getpid());
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    // "<pid>.<n>", digits only.
    std::string_view rest = name.substr(prefix.size());
    size_t dot = rest.find('.');
    // A dot at index 9 at most limits the pid to nine digits, which cannot overflow. For "123.4"
    // the dot is at 3 and the pid is 123.
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size() || dot > 9) continue;
    bool digits = true;
    for (size_t i = 0; i < rest.size() && digits; ++i) digits = i == dot || (rest[i] >= '0' && rest[i] <= '9');
    if (!digits) continue;
    long pid = 0;
    for (size_t i = 0; i < dot; ++i) pid = pid * 10 + (rest[i] - '0');
    // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH proves it
    // gone; EPERM means it lives under another user, so its file stays. A pid of 0 is never passed
    // to kill, where it would mean the whole process group.
    bool stale = pid == self ? g_writesInFlight.load() == 0
                             : pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (!stale) continue;
    std::string file = folder + "/" + std::string(name);
    if (unlink(file.c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

bool CreateFolder(const std::string& path, std::string* error) {
  if (path.empty()) return Fail(error, "cannot create a folder with an empty name");
  // Nearly always the folder is there already: one look-up answers that.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  // Only the non-throwing forms: a folder that may not be searched or a path
  // beyond PATH_MAX gives an error, never an exception.
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  int code = 0;
  // This second look-up decides, not ec: the folder counts as created even if someone else made it
  // in the meantime.
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
  } else {
    code = errno;
  }
  if (ec) return Fail(error, "cannot create folder \"" + path + "\": " + ec.message());
  if (code != 0) return Fail(error, "cannot create folder \"" + path + "\": " + ErrnoText(code));
  return Fail(error, "cannot create folder \"" + path + "\": a file of that name exists");
}

}  // namespace engine::Platform
