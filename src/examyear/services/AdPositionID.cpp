#include "examyear/services/AdPositionID.h"

#include <set>

#include "engine/log/Log.h"
#include "examyear/data/Settings.h"

namespace {

// Logs a complaint about a setting once per key and text, so a frame loop
// that asks again does not flood the log.
void ComplainOnce(const std::string& key, const std::string& text) {
  static std::set<std::string> said;
  if (said.insert(key + "\n" + text).second) engine::Log::Error("[AdPositionID] " + text);
}

std::string Required(const char* key) {
  std::optional<std::string> v = Settings::GetString(key);
  if (!v) {
    ComplainOnce(key, std::string("the setting ") + key + " is missing");
    return {};
  }
  return *v;
}

std::string Id(const char* key, size_t digits) {
  std::optional<std::string> v = Settings::GetString(key);
  if (!v) {
    ComplainOnce(key, std::string("the setting ") + key + " is missing");
    return {};
  }
  if (!AdPositionID::IsDigits(*v, digits)) {
    ComplainOnce(key, std::string("the setting ") + key + " is not " + std::to_string(digits) + " decimal digits: " + *v);
    return {};
  }
  return *v;
}

}  // namespace

bool AdPositionID::IsDigits(const std::string& text, size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string AdPositionID::APP_ID() { return Id("ad_app_id", 7); }
std::string AdPositionID::REWARD_VIDEO_NORMAL() { return Id("ad_reward_unit_id", 9); }
std::string AdPositionID::AppName() { return Required("ad_app_name"); }
std::string AdPositionID::UserId() { return Required("ad_user_id"); }
std::string AdPositionID::ScenarioId() { return Required("ad_scenario_id"); }
std::string AdPositionID::CustomData() { return Required("ad_custom_data"); }
std::string AdPositionID::LogTag() { return Required("ad_log_tag"); }

std::string AdPositionID::LogTagSpaced() {
  std::string tag = LogTag();
  if (tag.size() >= 2 && tag.front() == '[' && tag.back() == ']') return "[ " + tag.substr(1, tag.size() - 2) + " ]";
  return tag;
}
