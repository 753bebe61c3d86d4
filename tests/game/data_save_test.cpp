// The save file: its text form, first and second start, broken files, and
// writes that never tear the old file. Also the MD5 helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "examyear/data/DataManager.h"
#include "examyear/data/EncryptionManager.h"
#include "examyear/data/SaveRecords.h"
#include "examyear/data/Savefile.h"

namespace fs = std::filesystem;

namespace {

// A fresh persistent data folder for one test.
class DataDir {
 public:
  DataDir() {
    m_dir = fs::temp_directory_path() /
            (std::string("examyear_save_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    setenv("EXAMYEAR_DATA_DIR", m_dir.c_str(), 1);
    EXPECT_TRUE(DataManager::CheckSavefileDir());
  }
  ~DataDir() {
    unsetenv("EXAMYEAR_DATA_DIR");
    fs::remove_all(m_dir);
  }
  fs::path SaveFolder() const { return m_dir / "Savefile"; }
  fs::path File() const { return SaveFolder() / "save_status.json"; }
  std::string Text() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

 private:
  fs::path m_dir;
};

}  // namespace

TEST(DataSave, FirstStartCreatesDefaultsThenSecondStartLoadsThem) {
  DataDir dir;
  {
    engine::Log::Capture log;
    Savefile<Save_Status> save("save_status");
    save.Load();
    EXPECT_TRUE(log.Contains("File # <color=red>save_status.json</color> is not existed, a new is created.\n(at <a href=\""));
    EXPECT_TRUE(log.Contains("\\Savefile\" line=\"-1\">" + dir.File().string() + "</a>)"));
    EXPECT_TRUE(log.Contains("File # <color=yellow>save_status</color> is Saved"));
  }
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
  EXPECT_FALSE(save.Data.record_tutorial);
  EXPECT_EQ(save.Data.record_score, 0);
  EXPECT_FALSE(save.Data.fileTime.has_value());
}

TEST(DataSave, UnparsableFileIsKeptAsideNotOverwritten) {
  const std::string broken[] = {"{\"record_score\": 7", "", "{\"record_score\": \"high\"}", "[true]",
                                // nested far deeper than the reader goes, in a member it does not know
                                "{\"record_score\": 7, \"junk\": " + std::string(70000, '[') + std::string(70000, ']') + "}"};
  for (const std::string& text : broken) {
    DataDir dir;
    dir.Write(text);
    engine::Log::Capture log;
    Savefile<Save_Status> save("save_status");
    save.Load();
    const std::string shown = text.substr(0, 40);
    EXPECT_EQ(save.Data.record_score, 0) << shown;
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
    Savefile<Save_Status> again("save_status");
    again.Load();
    EXPECT_TRUE(fs::exists(dir.SaveFolder() / "save_status.json.broken-2"));
  }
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
  engine::Log::Capture log;
  EXPECT_FALSE((DataManager::Save<Save_Status>(save.Data, "blocked.json")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ResourceManager.SaveJson]"));
  EXPECT_FALSE(log.Contains("is Saved"));
  EXPECT_EQ(dir.Text(), before);
}

TEST(DataSave, EmptyNameIsLogged) {
  engine::Log::Capture log;
  Savefile<Save_Status> save("");
  EXPECT_TRUE(save.Name().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The savefile name is empty "));
}

TEST(DataSave, Md5MatchesReferenceVectors) {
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
  EXPECT_TRUE(EncryptionManager::VerifyMD5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_TRUE(EncryptionManager::VerifyMD5Hash("abc", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(EncryptionManager::VerifyMD5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(EncryptionManager::GetSyncrand32("abc"), 685866866);
  // "a": digest ends in 26 97 72 66 (positive); "message digest" ends in aa f1 61 d0 (negative).
  EXPECT_EQ(EncryptionManager::GetSyncrand32("message digest"), static_cast<int32_t>(0xaaf161d0u));
  EXPECT_LT(EncryptionManager::GetSyncrand32("message digest"), 0);
}
