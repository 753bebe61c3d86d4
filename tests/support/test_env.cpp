// Every test program runs headless: SDL's dummy video and audio drivers,
// whichever runner starts it. Set before main, so SDL never sees a display.
// Each process gets folders of its own (TestFolders.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace TestFolders {

std::string Unique(const std::string& prefix) { return prefix + std::to_string(::getpid()); }

const std::string& DataDir() {
  static const std::string dir = (fs::temp_directory_path() / Unique("examyear_tests_data_")).string();
  return dir;
}

void RestoreDataDir() { setenv("EXAMYEAR_DATA_DIR", DataDir().c_str(), 1); }

const std::string& OutputDir() {
  static const std::string dir = (fs::path(EXAMYEAR_TEST_OUTPUT_DIR) / Unique("run-")).string();
  std::error_code ec;
  fs::create_directories(dir, ec);  // again after a repeat's clean-up
  return dir;
}

}  // namespace TestFolders

namespace {

// Removes the process's data folder at the end. The output stays to be
// looked at until a later run finds its process gone.
class FolderEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(TestFolders::DataDir(), ec);
  }
};

// Output folders "run-<pid>" of test processes no longer running.
void SweepOldOutput() {
  std::error_code ec;
  for (fs::directory_iterator it(EXAMYEAR_TEST_OUTPUT_DIR, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind("run-", 0) != 0 || name.size() == 4 || name.size() > 14 || name.find_first_not_of("0123456789", 4) != std::string::npos)
      continue;
    long pid = std::stol(name.substr(4));
    if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code rm;
      fs::remove_all(it->path(), rm);
    }
  }
}

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("EXAMYEAR_HEADLESS", "1", 0);
    TestFolders::RestoreDataDir();
    SweepOldOutput();
    setenv("EXAMYEAR_TEST_OUTPUT", TestFolders::OutputDir().c_str(), 1);
    ::testing::AddGlobalTestEnvironment(new FolderEnvironment);
  }
} g_headlessEnvironment;

}  // namespace
