#include "examyear/services/AdPositionID.h"

#include <map>
#include <string>

#include "engine/log/Log.h"
#include "examyear/data/Settings.h"

namespace {

// The last complaint about each setting, until it reads well again.
std::map<std::string, std::string>& Said() {
  static std::map<std::string, std::string> said;
  return said;
}

// Logs a complaint about a setting once while it stays the same, so a frame
// loop that asks again does not flood the log; a setting that read well in
// between is complained of anew.
void ComplainOnce(const std::string& key, const std::string& text) {
  std::string& last = Said()[key];
  if (last == text) return;
  last = text;
  engine::Log::Error("[AdPositionID] " + text);
}

void ReadWell(const char* key) { Said().erase(key); }

std::string Required(const char* key) {
  std::optional<std::string> v = Settings::GetString(key);
  if (!v) {
    ComplainOnce(key, std::string("the setting ") + key + " is missing");
    return {};
  }
  ReadWell(key);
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
  ReadWell(key);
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
