// The kill test: a writer saving numbered records through the game's save
// path is SIGKILLed at random moments. After every kill the save file parses
// with its 14 keys and is the last record written or the one in flight, and
// the next start leaves no temporary file. EXAMYEAR_KILLS sets the number of
// kills (200 by default; tools/reliability.sh runs 10 000), EXAMYEAR_KILL_SEED
// the seed (printed, so a failure can be replayed).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "examyear/data/DataManager.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/data/Savefile.h"
#include "kill/KillRecord.h"
#include "support/TestFolders.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr long kMissing = -2;   // no save file
constexpr long kDefaults = -1;  // the defaults the first start writes

struct Writer {
  pid_t pid = -1;
  int out = -1;  // the read end of its stdout
};

Writer Spawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Writer w;
  if (posix_spawn(&w.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) w.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  w.out = fds[0];
  return w;
}

// Reads the writer's output until its first announcement (or its end).
std::string FirstAnnouncement(int fd) {
  std::string all;
  char buf[256];
  while (all.find('\n') == std::string::npos) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    all.append(buf, static_cast<size_t>(n));
  }
  return all;
}

// Everything the writer announced (after `all`, read already); the last
// number, or -1.
long LastAnnounced(int fd, long* count, std::string all = {}) {
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  close(fd);
  std::istringstream in(all);
  long last = -1;
  for (long v; in >> v;) last = v, ++*count;
  return last;
}

// What the save file holds: kMissing, kDefaults or a record number; fails
// the test (and gives -3) when it is torn, has other keys or is no record.
long FileState(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return kMissing;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  EXPECT_TRUE(j.is_object() && j.size() == 14) << text.str().substr(0, 200);
  if (!j.is_object() || j.size() != 14) return -3;
  Save_Status s = ResourceManager::FromJsonText<Save_Status>(text.str(), file.string());
  if (!s.record_completed && s.record_score == 0 && s.record_name.empty()) return kDefaults;
  long n = KillRecord::NumberOf(s);
  EXPECT_GE(n, 0) << "a record that is no numbered record: " << text.str().substr(0, 200);
  return n < 0 ? -3 : n;
}

size_t Temporaries(const fs::path& folder) {
  size_t n = 0;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp.") != std::string::npos) ++n;
  return n;
}

class DataSaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / TestFolders::Unique("examyear_kill_");
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "Savefile");
    setenv("EXAMYEAR_DATA_DIR", m_dir.c_str(), 1);
  }
  void TearDown() override {
    TestFolders::RestoreDataDir();
    fs::remove_all(m_dir);
  }
  fs::path File() const { return m_dir / "Savefile" / "save_status.json"; }
  fs::path m_dir;
};

}  // namespace

TEST_F(DataSaveKill, EveryKillLeavesTheLastRecordOrTheOneInFlight) {
  const long kills = std::getenv("EXAMYEAR_KILLS") ? std::atol(std::getenv("EXAMYEAR_KILLS")) : 200;
  const unsigned seed = std::getenv("EXAMYEAR_KILL_SEED") ? static_cast<unsigned>(std::atol(std::getenv("EXAMYEAR_KILL_SEED")))
                                                          : std::random_device{}();
  std::printf("kill test: %ld kills, seed %u\n", kills, seed);
  std::mt19937 rng(seed);
  // One kill in ten at any moment of the start-up; the others once writing
  // has begun, within the next few writes (each takes a few milliseconds).
  std::uniform_int_distribution<int> wait(0, 8000);
  long held = kMissing;  // what the file held after the last kill
  long next = 1, writes = 0, inFlightKept = 0;
  engine::Log::SetQuiet(true);
  for (long k = 0; k < kills; ++k) {
    Writer w = Spawn({EXAMYEAR_SAVE_WRITER, "loop", std::to_string(next)});
    ASSERT_GT(w.pid, 0);
    std::string early = rng() % 10 == 0 ? std::string() : FirstAnnouncement(w.out);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(rng)));
    kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
    long announced = LastAnnounced(w.out, &writes, early);
    long now = FileState(File());
    SCOPED_TRACE("kill " + std::to_string(k) + ", seed " + std::to_string(seed));
    if (announced < 0) {
      // Killed before its first write: the file is as it was (or the
      // defaults a first start writes).
      EXPECT_TRUE(now == held || (held == kMissing && now == kDefaults)) << now << " after " << held;
    } else {
      long before = announced > next ? announced - 1 : held;
      bool ok = now == announced || now == before || (before == kMissing && now == kDefaults);
      EXPECT_TRUE(ok) << "file holds " << now << "; in flight " << announced << ", before it " << before;
      if (now == announced) ++inFlightKept;
      next = announced + 1;
    }
    if (HasFailure()) break;
    held = now;
    // The next start sweeps what the kill left behind.
    Savefile<Save_Status> start("save_status");
    start.Load();
    ASSERT_EQ(Temporaries(m_dir / "Savefile"), 0u) << "kill " << k;
    held = FileState(File());
  }
  engine::Log::SetQuiet(false);
  std::printf("kill test: %ld kills survived, %ld writes begun, %ld kills after the record in flight was whole\n",
              HasFailure() ? -1 : kills, writes, inFlightKept);
  RecordProperty("writes", std::to_string(writes));
}

// A write that fails (here past RLIMIT_FSIZE) leaves the old file whole and
// says so.
TEST_F(DataSaveKill, AFailingWriteLeavesTheOldFileWhole) {
  Writer w = Spawn({EXAMYEAR_SAVE_WRITER, "fsize"});
  ASSERT_GT(w.pid, 0);
  int status = 0;
  waitpid(w.pid, &status, 0);
  long ignored = 0;
  LastAnnounced(w.out, &ignored);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "5/6: setup, 7: the save claimed success, 8: no error line";
  EXPECT_EQ(FileState(File()), 0);
  EXPECT_EQ(Temporaries(m_dir / "Savefile"), 0u);
}
