// Opening a web address in the system browser: posix_spawnp, no shell.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/net/WebUrl.h"
#include "engine/platform/Platform.h"

extern char** environ;

namespace engine::Platform {
namespace {
std::mutex g_launcherMutex;
std::string g_launcher = "xdg-open";
}  // namespace

void SetBrowserLauncher(std::string program) {
  std::lock_guard lock(g_launcherMutex);
  g_launcher = std::move(program);
}

bool OpenURL(std::string_view url, std::string* error) {
  std::string why;
  if (!IsWebUrl(url, &why)) {
    if (error) *error = "not opened: " + why;
    return false;
  }
  std::string program;
  {
    std::lock_guard lock(g_launcherMutex);
    program = g_launcher;
  }
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    if (error) *error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  // Reap the launcher when it exits so it leaves no zombie; nothing waits on it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine::Platform
