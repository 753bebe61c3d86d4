/*
 * Checks Platform's file, network, browser and text helpers, mostly against the real system: real
 * folders, a forked process, a shell script standing in for the browser. The file and browser
 * tests work in a folder of their own, which the fixture wipes before and after. The data folder
 * variable, the reachability override and the browser launcher apply to the whole process, so a
 * test that changes one sets it back at its end. Failures come back as false or an empty optional
 * with a message, which the tests search for the part that names the cause.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Platform.h"
#include "support/TestFolders.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder path, built from the process id and the test's name so that
// parallel runs do not meet. SetUp only clears the path and does not create it: a test that needs
// the folder makes it through Platform::CreateFolder.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             ("examyear-platform-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Path(const std::string& rest) const { return (m_root / rest).string(); }
  fs::path m_root;
};

}  // namespace

TEST_F(PlatformFiles, DataPathFollowsTheEnvironmentAndIsCreated) {
  std::string dir = Path("data/nested");
  setenv("EXAMYEAR_DATA_DIR", dir.c_str(), 1);
  EXPECT_EQ(Platform::DataPath(), dir + "/");
  EXPECT_TRUE(fs::is_directory(dir));
  // A slash already at the end must not be doubled, so both spellings give the same path.
  setenv("EXAMYEAR_DATA_DIR", (dir + "/").c_str(), 1);
  EXPECT_EQ(Platform::DataPath(), dir + "/");
  TestFolders::RestoreDataDir();
}

TEST_F(PlatformFiles, WholeFileWriteReplacesAtomicallyAndReadsBack) {
  ASSERT_TRUE(Platform::CreateFolder(Path("Savefile")));
  std::string file = Path("Savefile/save_status.json");
  EXPECT_FALSE(Platform::Exists(file));

  // The explicit length keeps the NUL bytes: 24 bytes of JSON (each of the two characters takes 3
  // in UTF-8), a NUL, 4 of "tail" and the literal's own closing NUL make 30. Without it the string
  // would stop at the brace.
  std::string first = std::string("{\"record_name\":\"李雷\"}\0tail", 30);
  ASSERT_TRUE(Platform::WriteFile(file, first));
  EXPECT_TRUE(Platform::Exists(file));
  EXPECT_EQ(Platform::ReadFile(file).value(), first);

  // Shorter than what it replaces, so any leftover of the old content would show.
  ASSERT_TRUE(Platform::WriteFile(file, "{}"));
  EXPECT_EQ(Platform::ReadFile(file).value(), "{}");
  // An empty file is a valid result, distinct from a failed read, on which value() would throw.
  ASSERT_TRUE(Platform::WriteFile(file, ""));
  EXPECT_EQ(Platform::ReadFile(file).value(), "");
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("Savefile")), fs::directory_iterator()), 1);
}

TEST_F(PlatformFiles, FailuresAreReportedAndLoseNothing) {
  std::string error;
  EXPECT_FALSE(Platform::ReadFile(Path("missing.json"), &error).has_value());
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;

  error.clear();
  // Writing does not create the missing parent folder.
  EXPECT_FALSE(Platform::WriteFile(Path("no-folder/x.json"), "{}", &error));
  EXPECT_NE(error.find("no-folder"), std::string::npos) << error;

  // A target that cannot be replaced (a folder) keeps its content, and the
  // temporary file is removed.
  ASSERT_TRUE(Platform::CreateFolder(Path("dir/keep")));
  error.clear();
  EXPECT_FALSE(Platform::WriteFile(Path("dir"), "{}", &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(Path("dir/keep")));
  // Only "dir" itself may be in the root; a second entry would be a temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1);

  // A folder cannot be made where a file stands; making an existing one is fine.
  ASSERT_TRUE(Platform::WriteFile(Path("plain"), "x"));
  EXPECT_FALSE(Platform::CreateFolder(Path("plain"), &error));
  EXPECT_FALSE(Platform::CreateFolder(Path("plain/sub"), &error));
  EXPECT_TRUE(Platform::CreateFolder(Path("dir")));
  EXPECT_FALSE(Platform::CreateFolder("", &error));
}

// Nothing here may throw: a path the system cannot take is a clear error
// naming the folder, and the data folder falls back to being used as named.
TEST_F(PlatformFiles, AFolderPathBeyondTheSystemLimitIsAnErrorNotAnException) {
  ASSERT_TRUE(Platform::CreateFolder(Path("")));
  // Each added name is 200 characters, below the usual limit of 255 for a single name, so it is
  // the length of the whole path that goes too far.
  std::string deep = Path("");
  while (deep.size() <= PATH_MAX + 16) deep += "/" + std::string(200, 'd');
  std::string error;
  EXPECT_NO_THROW(EXPECT_FALSE(Platform::CreateFolder(deep, &error)));
  // Compares just the first 40 characters of the path, so the check does not depend on the message
  // carrying thousands of them.
  EXPECT_NE(error.find("cannot create folder \"" + deep.substr(0, 40)), std::string::npos) << error.substr(0, 80);
  setenv("EXAMYEAR_DATA_DIR", deep.c_str(), 1);
  EXPECT_NO_THROW(EXPECT_EQ(Platform::DataPath(), deep + "/"));
  TestFolders::RestoreDataDir();
}

// A kill mid-write leaves "<file>.tmp.<pid>.<n>": the files of processes no
// longer running are swept; a later process with the same pid takes the next
// free name instead of failing.
TEST_F(PlatformFiles, LeftoverTemporariesAreSweptAndNeverBlockAWrite) {
  ASSERT_TRUE(Platform::CreateFolder(Path("")));
  const std::string file = Path("save.json");
  // Yields the id of a process that has surely ended. The child leaves through _exit, which skips
  // the exit handlers and buffered output it shares with the test run. The waitpid matters too:
  // until it is reaped, an ended child still holds its id.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string stale = file + ".tmp." + std::to_string(gone) + ".3";
  const std::string live = file + ".tmp.1.0";  // pid 1 runs as long as the system does
  const std::string other = file + ".tmpx";
  for (const std::string& f : {stale, live, other}) ASSERT_TRUE(Platform::WriteFile(f, "torn"));
  // Only the dead process's file goes: pid 1 is running, and ".tmpx" does not have the form of a
  // temporary name.
  EXPECT_EQ(Platform::RemoveStaleTemporaries(file), 1);
  EXPECT_FALSE(Platform::Exists(stale));
  EXPECT_TRUE(Platform::Exists(live));
  EXPECT_TRUE(Platform::Exists(other));

  // The next temporary name this process takes, read from a write that fails.
  std::string error;
  ASSERT_FALSE(Platform::WriteFile(Path("no-folder/save.json"), "x", &error));
  size_t at = error.find(".tmp." + std::to_string(getpid()) + ".");
  ASSERT_NE(at, std::string::npos) << error;
  // Skips the 5 characters of ".tmp." to reach the pid, finds the dot after it and reads the
  // number behind that. For ".tmp.4242.7" this gives 7, so next is 8 and the names made below end
  // in .8, .9 and .10.
  unsigned long next = std::stoul(error.substr(error.find('.', at + 5) + 1)) + 1;
  std::vector<std::string> taken;
  for (unsigned long n = next; n < next + 3; ++n) taken.push_back(file + ".tmp." + std::to_string(getpid()) + "." + std::to_string(n));
  for (const std::string& f : taken) ASSERT_TRUE(Platform::WriteFile(f, "left by an earlier process"));
  ASSERT_TRUE(Platform::WriteFile(file, "whole", &error)) << error;
  EXPECT_EQ(Platform::ReadFile(file).value(), "whole");
  // With no write of its own under way, this process's leftovers are stale too.
  EXPECT_EQ(Platform::RemoveStaleTemporaries(file), 3);
  for (const std::string& f : taken) EXPECT_FALSE(Platform::Exists(f));
}

TEST(PlatformReachability, InterfacesClassify) {
  auto v4 = [](const char* text) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, text, &a.sin_addr);
    return a;
  };
  auto v6 = [](const char* text) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &a.sin6_addr);
    return a;
  };
  sockaddr_in lan = v4("192.168.1.20"), loop = v4("127.0.0.1"), linkLocal4 = v4("169.254.3.4");
  sockaddr_in6 global6 = v6("2001:db8::1"), linkLocal6 = v6("fe80::1"), loop6 = v6("::1");
  // Stands for an interface entry that carries a link-level address and no IP address.
  sockaddr packet{};
  packet.sa_family = AF_PACKET;
  // IFF_UP means the interface is switched on, IFF_RUNNING that it is operational; the cases below
  // show that either one alone is not enough.
  const unsigned upRunning = IFF_UP | IFF_RUNNING;
  using R = NetworkReachability;
  // The name decides between mobile and local: the same LAN address is local on eth0 and mobile on
  // wwan0. The address can rule an interface out by itself, as with eth1, which has a loopback
  // address but no loopback flag. The null address is a real case, since getifaddrs may report an
  // interface without one.
  struct Case {
    const char* name;
    unsigned flags;
    const sockaddr* address;
    R expected;
  } cases[] = {
      {"eth0", upRunning, reinterpret_cast<sockaddr*>(&lan), R::ReachableViaLocalNetwork},
      {"wlan0", upRunning, reinterpret_cast<sockaddr*>(&global6), R::ReachableViaLocalNetwork},
      {"wwan0", upRunning, reinterpret_cast<sockaddr*>(&lan), R::ReachableViaMobileData},
      {"rmnet_data0", upRunning, reinterpret_cast<sockaddr*>(&global6), R::ReachableViaMobileData},
      {"eth0", IFF_UP, reinterpret_cast<sockaddr*>(&lan), R::NotReachable},          // no carrier
      {"eth0", IFF_RUNNING, reinterpret_cast<sockaddr*>(&lan), R::NotReachable},     // down
      {"lo", upRunning | IFF_LOOPBACK, reinterpret_cast<sockaddr*>(&loop), R::NotReachable},
      {"eth1", upRunning, reinterpret_cast<sockaddr*>(&loop), R::NotReachable},
      {"eth0", upRunning, reinterpret_cast<sockaddr*>(&linkLocal4), R::NotReachable},
      {"eth0", upRunning, reinterpret_cast<sockaddr*>(&linkLocal6), R::NotReachable},
      {"eth0", upRunning, reinterpret_cast<sockaddr*>(&loop6), R::NotReachable},
      {"eth0", upRunning, &packet, R::NotReachable},
      {"eth0", upRunning, nullptr, R::NotReachable},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::ClassifyInterface(c.name, c.flags, c.address), c.expected)
        << c.name << " " << Platform::ReachabilityName(c.expected);
}

TEST(PlatformReachability, OverrideFixesTheAnswer) {
  Platform::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_FALSE(Platform::IsNetworkReachable());
  Platform::SetReachabilityOverride(NetworkReachability::ReachableViaMobileData);
  EXPECT_TRUE(Platform::IsNetworkReachable());
  EXPECT_STREQ(Platform::ReachabilityName(Platform::Reachability()), "ReachableViaMobileData");
  // Clears the override, so that later callers get the system's own answer.
  Platform::SetReachabilityOverride(std::nullopt);
}

TEST_F(PlatformFiles, BrowserGetsTheAddressAsOneArgumentWithoutAShell) {
  ASSERT_TRUE(Platform::CreateFolder(m_root.string()));
  std::string record = Path("args.txt");
  std::string launcher = Path("fake-browser");
  // The script writes the argument count and the first argument to a ".part" file and then renames
  // it. The loop below waits for the record to exist, so the file must appear only when it is
  // complete.
  ASSERT_TRUE(Platform::WriteFile(launcher, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record + ".part\"\nmv \"" +
                                                record + ".part\" \"" + record + "\"\n"));
  // The launcher is run as a program, so the script needs its execute bit.
  chmod(launcher.c_str(), 0755);
  Platform::SetBrowserLauncher(launcher);

  // Shell syntax in the address must reach the browser untouched.
  std::string marker = Path("pwned");
  // ${IFS} would give a shell its word separator without a space in the address. If a shell ever
  // parsed this text, one of the touch commands could create the marker file.
  std::string url = "https://example.test/a?b=1;touch${IFS}" + marker + "&c=$(touch${IFS}" + marker + ")'\"`x`||true";
  std::string error;
  ASSERT_TRUE(Platform::OpenURL(url, &error)) << error;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Platform::Exists(record) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The leading 1 is the argument count: the address was neither split nor joined by an extra
  // option.
  EXPECT_EQ(Platform::ReadFile(record).value_or(""), "1\n" + url + "\n");
  EXPECT_FALSE(Platform::Exists(marker));

  // Only web addresses are opened; the launcher does not run for the others.
  fs::remove(record);
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://x.test/\nsecond", ""}) {
    error.clear();
    EXPECT_FALSE(Platform::OpenURL(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // Time for a wrongly started launcher to write its record, which was removed above so that a new
  // one would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(Platform::Exists(record));

  // A program that cannot be started is reported by OpenURL itself, with its name in the message.
  Platform::SetBrowserLauncher(Path("no-such-program"));
  EXPECT_FALSE(Platform::OpenURL("https://example.test/", &error));
  EXPECT_NE(error.find("no-such-program"), std::string::npos) << error;
  Platform::SetBrowserLauncher("xdg-open");
}

TEST(PlatformText, Gb2312DecodesOrSaysWhereItBroke) {
  // A character is two bytes, each 0xA0 above its row or cell number: D7 F9 is row 0xD7 - 0xA0 =
  // 55, cell 0xF9 - 0xA0 = 89. ASCII passes through as single bytes.
  struct Good {
    std::string in, out;
  } good[] = {
      {"", ""},
      {"\xB0\xA1", "啊"},                 // first level-1 hanzi
      {"ab\xD7\xF9", "ab座"},             // last one of row 55, after ASCII
      {"\xC0\xEE\xC0\xD7", "李雷"},
  };
  for (const auto& g : good) EXPECT_EQ(Platform::DecodeGB2312(g.in).value_or("<failed>"), g.out);

  // The position counts bytes from 0 and names the lead byte of the broken pair. In the second
  // case "ab" and one whole character fill bytes 0 to 3, so the lone lead is byte 4; in the last,
  // the bad second byte is at 2 but the pair starts at 1.
  struct Bad {
    std::string in;
    const char* says;
  } bad[] = {
      {"\xB0", "incomplete"},
      {"ab\xB0\xA1\xD7", "byte 4"},
      {"\xFF\xFE", "invalid"},
      {"x\xB0\x41", "byte 1"},
  };
  for (const auto& b : bad) {
    std::string error;
    EXPECT_FALSE(Platform::DecodeGB2312(b.in, &error).has_value());
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}
