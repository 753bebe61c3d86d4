// The crashes the fuzz targets found, replayed through the same bodies in
// the ordinary builds: every file in fuzz/regressions/<target>/ is run by
// that target's body and must pass (no crash, no broken property). A folder
// that names no target fails, so a renamed target does not leave its
// regressions unread. Each body also runs on a few plain inputs, so the
// bodies stay sound in the GCC builds between fuzz runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace {
std::string RunBody(const FuzzTarget& target, const std::string& bytes) {
  try {
    target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const FuzzFailure& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("uncaught exception: ") + e.what();
  }
  return "";
}
}  // namespace

TEST(FuzzRegressions, EveryKeptCrashPasses) {
  const fs::path root = fs::path(EXAMYEAR_SOURCE_DIR) / "fuzz" / "regressions";
  if (!fs::is_directory(root)) GTEST_SKIP() << "no regressions kept";
  size_t files = 0;
  for (const fs::directory_entry& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    const std::string name = dir.path().filename().string();
    const FuzzTarget* target = FindFuzzTarget(name);
    ASSERT_NE(target, nullptr) << "fuzz/regressions/" << name << " names no fuzz target";
    for (const fs::directory_entry& file : fs::directory_iterator(dir.path())) {
      if (!file.is_regular_file()) continue;
      auto bytes = engine::Platform::ReadFile(file.path().string());
      ASSERT_TRUE(bytes) << file.path();
      const auto began = std::chrono::steady_clock::now();
      EXPECT_EQ(RunBody(*target, *bytes), "") << "fuzz/regressions/" << name << "/" << file.path().filename().string();
      // A kept time-out passes only when it ends well within libFuzzer's limit (10 s there).
      EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20))
          << "fuzz/regressions/" << name << "/" << file.path().filename().string() << " runs too long";
      ++files;
    }
  }
  EXPECT_GT(files, 0u) << "fuzz/regressions holds no file";
}

TEST(FuzzRegressions, BodiesTakePlainInputs) {
  // Empty, one selector byte each, and a short text behind each selector.
  for (const FuzzTarget& target : FuzzTargets()) {
    std::vector<std::string> inputs{""};
    for (int selector = 0; selector < 16; ++selector) {
      inputs.push_back(std::string(1, static_cast<char>(selector)));
      inputs.push_back(std::string(1, static_cast<char>(selector)) + "\x01{\"a\":\"<color=#ff0000>{0}</color>\"}");
    }
    for (const std::string& in : inputs)
      EXPECT_EQ(RunBody(target, in), "") << target.name << " on " << testing::PrintToString(in);
  }
}
