// The settings file accessor and the ad network ids read through it.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "examyear/data/Settings.h"
#include "examyear/services/AdPositionID.h"

namespace {

// Loads the static settings store with the shipped file or with JSON text built in the test, then
// reads it back directly or through the AdPositionID accessors, which also check the form of the
// ids. The store outlives a single test, so each test loads its own contents first and TearDown
// reloads the file. The log capture belongs to the fixture, so every test starts with its error
// count at zero.
class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { Settings::Reload(); }
  engine::Log::Capture log;
};

TEST_F(SettingsTest, ShippedFileHoldsWellFormedAdIds) {
  Settings::Reload();
  EXPECT_TRUE(AdPositionID::IsDigits(AdPositionID::APP_ID(), 7));
  EXPECT_TRUE(AdPositionID::IsDigits(AdPositionID::REWARD_VIDEO_NORMAL(), 9));
  EXPECT_EQ(AdPositionID::AppName().size(), 9u);
  EXPECT_FALSE(AdPositionID::LogTag().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SettingsTest, ReadsAFlatObjectByKind) {
  ASSERT_TRUE(Settings::LoadFromText(R"({"name": "考生", "on": true, "count": 250000, "ratio": 0.8})"));
  EXPECT_EQ(Settings::GetString("name"), "考生");
  EXPECT_EQ(Settings::GetBool("on"), true);
  EXPECT_EQ(Settings::GetNumber("count"), 250000);
  EXPECT_EQ(Settings::GetNumber("ratio"), 0.8);
  // An absent key gives the fallback silently, as the zero error count on the next line shows; a
  // key of the wrong kind is logged as well.
  EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  // Another kind than asked for is missing, and said so; never converted.
  EXPECT_EQ(Settings::GetString("count"), std::nullopt);
  EXPECT_EQ(Settings::GetBool("name", false), false);
  // One error for each of the two mismatched reads above, with or without a fallback.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);

  Settings::Set("name", "别名");
  EXPECT_EQ(Settings::GetString("name"), "别名");
}

TEST_F(SettingsTest, RefusesFilesThatAreNotAFlatObject) {
  const char* bad[] = {"{\"a\": ", "[1, 2]", R"({"a": {"b": 1}})", R"({"a": [1]})", R"({"a": null})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // The capture keeps adding up over the loop, so it is emptied to count the errors of this text
    // alone.
    log.Clear();
    EXPECT_FALSE(Settings::LoadFromText(text));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(Settings::Keys().empty());  // nothing half-read
  }
}

TEST_F(SettingsTest, AdIdsOfTheWrongFormReadAsEmptyWithAnError) {
  struct Case {
    const char* app;
    const char* unit;
    bool appOk, unitOk;
  };
  const Case cases[] = {{"1234567", "123456789", true, true},
                        {"123456", "1234567890", false, false},
                        {"12a4567", "12345678x", false, false},
                        {"", "123456789", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " / " + c.unit);
    ASSERT_TRUE(Settings::LoadFromText(std::string(R"({"ad_app_id": ")") + c.app + R"(", "ad_reward_unit_id": ")" +
                                       c.unit + R"("})"));
    // The two ids are judged apart: in the last case the empty app id reads as empty while the
    // nine-digit unit id still comes through.
    EXPECT_EQ(AdPositionID::APP_ID(), c.appOk ? c.app : "");
    EXPECT_EQ(AdPositionID::REWARD_VIDEO_NORMAL(), c.unitOk ? c.unit : "");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ad_app_id is not 7 decimal digits: 123456"));
}

TEST_F(SettingsTest, SpacedLogTagOpensTheBrackets) {
  ASSERT_TRUE(Settings::LoadFromText(R"({"ad_log_tag": "[Ad]"})"));
  EXPECT_EQ(AdPositionID::LogTagSpaced(), "[ Ad ]");
  // A tag without brackets comes back unchanged.
  ASSERT_TRUE(Settings::LoadFromText(R"({"ad_log_tag": "AD:"})"));
  EXPECT_EQ(AdPositionID::LogTagSpaced(), "AD:");
}

}  // namespace
