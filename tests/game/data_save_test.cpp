// The save file: its text form, first and second start, broken files, and
// writes that never tear the old file. Also the MD5 helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "examyear/data/DataManager.h"
#include "examyear/data/EncryptionManager.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/data/Savefile.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace {

// A fresh persistent data folder for one test.
class DataDir {
 public:
  // The folder is named after the process and the running test, so parallel runs do not meet. Two
  // DataDir objects in one test share the same path, so one must be gone before the next is made.
  DataDir() {
    m_dir = fs::temp_directory_path() /
            (std::string("examyear_save_") + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    // The variable must be set before CheckSavefileDir, which has to leave the Savefile folder in
    // place: Write opens a file there and an ofstream makes no folders. EXPECT is used because
    // gtest's ASSERT cannot be used in a constructor.
    setenv("EXAMYEAR_DATA_DIR", m_dir.c_str(), 1);
    EXPECT_TRUE(DataManager::CheckSavefileDir());
  }
  ~DataDir() {
    TestFolders::RestoreDataDir();
    fs::remove_all(m_dir);
  }
  fs::path SaveFolder() const { return m_dir / "Savefile"; }
  fs::path File() const { return SaveFolder() / "save_status.json"; }
  // Gives the raw bytes of the save file. A file that cannot be opened gives an empty string,
  // which then fails the JSON checks of the callers.
  std::string Text() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Puts the bytes straight at the save path, past the game's own save code. The stream is a
  // temporary, so the file is flushed and closed before the next statement loads it.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

 private:
  fs::path m_dir;
};

}  // namespace

TEST(DataSave, FirstStartCreatesDefaultsThenSecondStartLoadsThem) {
  DataDir dir;
  {
    // This capture ends with the block, so messages of the first start cannot satisfy the checks
    // on the second one.
    engine::Log::Capture log;
    Savefile<Save_Status> save("save_status");
    save.Load();
    EXPECT_TRUE(log.Contains("File # <color=red>save_status.json</color> is not existed, a new is created.\n(at <a href=\""));
    // The backslash before Savefile is fixed message text, while the path after it is the real one
    // of this platform.
    EXPECT_TRUE(log.Contains("\\Savefile\" line=\"-1\">" + dir.File().string() + "</a>)"));
    EXPECT_TRUE(log.Contains("File # <color=yellow>save_status</color> is Saved"));
  }
  // Comparing parsed values leaves key order and spacing free, but an extra key, a lacking key or
  // a changed default fails. An unset fileTime must be written as null, not left out.
  auto j = nlohmann::json::parse(dir.Text());
  const nlohmann::json expected = {{"user_id", ""},           {"fileTime", nullptr},       {"backup", false},
                                   {"version", 0},            {"achievements", nlohmann::json::object()},
                                   {"record_privacy", false}, {"record_tutorial", false},  {"record_completed", false},
                                   {"record_commented", false}, {"record_time", 0},        {"record_score", 0},
                                   {"record_name", ""},       {"record_profilePath", ""}, {"record_schoolName", ""}};
  EXPECT_EQ(j, expected);

  Savefile<Save_Status> first("save_status");
  first.Load();
  first.Data.record_tutorial = true;
  first.Data.record_score = 612;
  first.Data.record_name = "王\"小\\明";
  ASSERT_TRUE(first.Save());
  std::string text = dir.Text();
  EXPECT_NE(text.find("\"王\\\"小\\\\明\""), std::string::npos) << text;  // Chinese as itself, quote and backslash escaped

  engine::Log::Capture log;
  // A new object starts without the values set in first, so what it holds after Load can only come
  // from the file.
  Savefile<Save_Status> second("save_status");
  second.Load();
  EXPECT_TRUE(log.Contains("File # <color=yellow>save_status.json</color> is Loaded."));
  EXPECT_TRUE(second.Data.record_tutorial);
  EXPECT_EQ(second.Data.record_score, 612);
  EXPECT_EQ(second.Data.record_name, "王\"小\\明");
}

TEST(DataSave, ByteOrderMarkAndMissingKeys) {
  DataDir dir;
  dir.Write("\xEF\xBB\xBF{\"record_privacy\": true, \"record_name\": \"\\u674e\\u96f7\", \"future_key\": [1]}");
  Savefile<Save_Status> save("save_status");
  save.Load();
  EXPECT_TRUE(save.Data.record_privacy);
  EXPECT_EQ(save.Data.record_name, "李雷");
  // Keys the file lacks leave their fields at the defaults, and fileTime stays without a value.
  EXPECT_FALSE(save.Data.record_tutorial);
  EXPECT_EQ(save.Data.record_score, 0);
  EXPECT_FALSE(save.Data.fileTime.has_value());
}

TEST(DataSave, UnparsableFileIsKeptAsideNotOverwritten) {
  // Each text fails in its own way: an object cut short, no text at all, a string where a number
  // belongs, and valid JSON that is not an object. The last one is well formed, but nested too
  // deeply.
  const std::string broken[] = {"{\"record_score\": 7", "", "{\"record_score\": \"high\"}", "[true]",
                                // nested far deeper than the reader goes, in a member it does not know
                                "{\"record_score\": 7, \"junk\": " + std::string(70000, '[') + std::string(70000, ']') + "}"};
  for (const std::string& text : broken) {
    // A new folder for each text keeps the name .broken free, so each pass starts with the first
    // aside name.
    DataDir dir;
    dir.Write(text);
    engine::Log::Capture log;
    Savefile<Save_Status> save("save_status");
    save.Load();
    // Failure messages show 40 bytes at most, as the nested text has 140 000 brackets.
    const std::string shown = text.substr(0, 40);
    // Two of the texts give a score of 7 before they go wrong, so 0 shows that no half-read value
    // stays in Data.
    EXPECT_EQ(save.Data.record_score, 0) << shown;
    EXPECT_FALSE(log.Contains("is Loaded")) << shown;  // said only of a file that parsed
    fs::path aside = dir.SaveFolder() / "save_status.json.broken";
    ASSERT_TRUE(fs::exists(aside)) << shown;
    std::ifstream in(aside, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), text);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is kept as " + aside.string())) << shown;
    EXPECT_TRUE(nlohmann::json::accept(dir.Text()));  // defaults written anew

    // A second broken file does not replace the first one kept aside.
    dir.Write(text);
    // The name .broken is now taken, so this load has to move the file to .broken-2 and leave the
    // earlier copy alone.
    Savefile<Save_Status> again("save_status");
    again.Load();
    EXPECT_TRUE(fs::exists(dir.SaveFolder() / "save_status.json.broken-2"));
  }
}

// What is at the save path but is no regular file of a sane size is never
// read: a device would be read for ever, a FIFO would block the open.
TEST(DataSave, HostileFilesAtTheSavePathAreKeptAsideUnread) {
  // One thing to put at the save path: what labels failures, make creates it at the given path,
  // and words is the part of the warning that gives the reason.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* words;
  };
  const Case cases[] = {
      {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "is not a regular file"},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "is not a regular file"},
      {"a file above the cap",
       [](const fs::path& f) {
         // The name alone fills the cap, and the 19 bytes of JSON around it push the file over.
         // The text is valid JSON, so only its size can be the reason to refuse it.
         std::ofstream(f, std::ios::binary) << "{\"record_name\": \"" << std::string(DataManager::kMaxSaveBytes, 'x')
                                            << "\"}";
       },
       "is larger than"},
  };
  for (const Case& c : cases) {
    DataDir dir;
    c.make(dir.File());
    engine::Log::Capture log;
    Savefile<Save_Status> save("save_status");
    save.Load();
    EXPECT_TRUE(save.Data.record_name.empty()) << c.what;
    fs::path aside = dir.SaveFolder() / "save_status.json.broken";
    // symlink_status does not follow links, so the check asks about the moved link itself and not
    // about /dev/zero behind it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.words)) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is kept as " + aside.string())) << c.what;
    // Text opens the save path for reading, which would block if the FIFO were still there.
    EXPECT_TRUE(nlohmann::json::accept(dir.Text())) << c.what;  // defaults written as a plain file
  }
  // At the cap itself the file is read.
  DataDir dir;
  // The JSON around the name takes 19 bytes, so the file has kMaxSaveBytes - 20 + 19 bytes, one
  // less than the cap.
  std::string name(DataManager::kMaxSaveBytes - 20, 'n');
  dir.Write("{\"record_name\": \"" + name + "\"}");
  ASSERT_LE(fs::file_size(dir.File()), DataManager::kMaxSaveBytes);
  Savefile<Save_Status> save("save_status");
  save.Load();
  EXPECT_EQ(save.Data.record_name.size(), name.size());
}

// Read as given, but never silently: a key given twice takes its last
// value; negative counts are named.
TEST(DataSave, RepeatedKeysAndNegativeCountsAreWarned) {
  DataDir dir;
  // Valid JSON with odd values: record_score is 5 and then 9, two counts are below zero, and the
  // unknown key extra is repeated too.
  dir.Write("{\"record_score\": 5, \"record_score\": 9, \"record_time\": -3, \"version\": -1, \"extra\": 1, \"extra\": 2}");
  engine::Log::Capture log;
  Savefile<Save_Status> save("save_status");
  save.Load();
  EXPECT_EQ(save.Data.record_score, 9);
  EXPECT_EQ(save.Data.record_time, -3);
  // The bracket closes right after record_score, so the message is expected not to list the
  // repeated extra.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "gives a key more than once (\"record_score\")"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "negative record_time (-3)"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "negative version (-1)"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "negative record_score"));
  // Warnings alone do not make a file broken: it stays at its path and its values are used as
  // given, the negative ones included.
  EXPECT_FALSE(fs::exists(dir.SaveFolder() / "save_status.json.broken"));

  dir.Write("{\"record_score\": -40}");
  // The second load gets its own capture, so the warning about repeated keys from the first file
  // cannot show up in the last check.
  engine::Log::Capture again;
  save.Load();
  EXPECT_EQ(save.Data.record_score, -40);
  EXPECT_TRUE(again.Contains(engine::LogLevel::Warning, "negative record_score (-40)"));
  EXPECT_FALSE(again.Contains(engine::LogLevel::Warning, "more than once"));
}

// The temporary files that killed writes leave are swept at load.
TEST(DataSave, LoadSweepsTemporariesOfKilledWrites) {
  DataDir dir;
  // The child ends at once to provide the id of a process that is no longer running. It calls
  // _exit so that it does not run the exit handlers or flush the output buffers copied from the
  // test.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Until it is waited for, an ended child remains as a zombie and its id still counts as
  // existing, so this must come before the files are made.
  waitpid(gone, nullptr, 0);
  // The names follow the pattern save_status.json.tmp.<process id>.<number>. The three files match
  // the count in the warning checked below.
  for (int n = 0; n < 3; ++n)
    std::ofstream(dir.SaveFolder() / ("save_status.json.tmp." + std::to_string(gone) + "." + std::to_string(n))) << "{";
  // A good save lies beside the leftovers, and the sweep must not touch it.
  dir.Write("{\"record_score\": 12}");
  engine::Log::Capture log;
  Savefile<Save_Status> save("save_status");
  save.Load();
  EXPECT_EQ(save.Data.record_score, 12);
  for (auto& e : fs::directory_iterator(dir.SaveFolder()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "removed 3 temporary files"));
}

TEST(DataSave, WriteReplacesTheFileWholeNeverInPlace) {
  DataDir dir;
  Savefile<Save_Status> save("save_status");
  save.Load();
  save.Data.record_score = 100;
  ASSERT_TRUE(save.Save());
  std::string before = dir.Text();
  // A second name for the old file's contents: a write in place would change it too.
  fs::path link = dir.SaveFolder() / "old_inode";
  // A hard link shares the file's inode. When a new file is renamed over save_status.json, that
  // name moves to a new inode and old_inode still reads the score of 100.
  fs::create_hard_link(dir.File(), link);
  save.Data.record_score = 200;
  ASSERT_TRUE(save.Save());
  std::ifstream in(link, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  EXPECT_EQ(old.str(), before);
  EXPECT_NE(dir.Text().find("200"), std::string::npos);
  // No temporary file is left behind.
  for (auto& e : fs::directory_iterator(dir.SaveFolder()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(DataSave, FailedWriteIsReportedNotClaimedSaved) {
  DataDir dir;
  Savefile<Save_Status> save("save_status");
  save.Load();
  save.Data.record_score = 300;
  ASSERT_TRUE(save.Save());
  std::string before = dir.Text();
  // The target name is taken by a non-empty folder: the rename cannot replace it.
  fs::path blocked = dir.SaveFolder() / "blocked.json";
  fs::create_directories(blocked / "inside");
  // The good save above logs its own "is Saved", so capturing starts after it.
  engine::Log::Capture log;
  // Save is called with another file name, so save_status.json is not the target and must keep its
  // bytes, with the score of 300.
  EXPECT_FALSE((DataManager::Save<Save_Status>(save.Data, "blocked.json")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ResourceManager.SaveJson]"));
  EXPECT_FALSE(log.Contains("is Saved"));
  EXPECT_EQ(dir.Text(), before);
}

TEST(DataSave, EmptyNameIsLogged) {
  // The error comes from the constructor, so the capture has to exist first. Nothing is loaded or
  // saved, so no data folder is needed.
  engine::Log::Capture log;
  Savefile<Save_Status> save("");
  EXPECT_TRUE(save.Name().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The savefile name is empty "));
}

TEST(DataSave, Md5MatchesReferenceVectors) {
  // The lengths matter as well as the text: MD5 works on 64-byte blocks and adds at least 9 bytes
  // of padding. The 62-byte string fits one block but its padding does not, and the 80-byte string
  // itself needs two.
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto& [input, digest] : vectors) EXPECT_EQ(EncryptionManager::GetMD5Hash(input), digest) << input;
  // The same digest is accepted in upper and in lower case hex.
  EXPECT_TRUE(EncryptionManager::VerifyMD5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_TRUE(EncryptionManager::VerifyMD5Hash("abc", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(EncryptionManager::VerifyMD5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
  // The number is the last four bytes of the digest, read with the highest byte first as a signed
  // 32-bit value: "abc" ends in 28 e1 7f 72, and 0x28e17f72 is 685866866.
  EXPECT_EQ(EncryptionManager::GetSyncrand32("abc"), 685866866);
  // "a": digest ends in 26 97 72 66 (positive); "message digest" ends in aa f1 61 d0 (negative).
  EXPECT_EQ(EncryptionManager::GetSyncrand32("message digest"), static_cast<int32_t>(0xaaf161d0u));
  // The top bit of 0xaaf161d0 is set, so the signed value is -1427021360. Callers have to expect
  // negative numbers.
  EXPECT_LT(EncryptionManager::GetSyncrand32("message digest"), 0);
}
