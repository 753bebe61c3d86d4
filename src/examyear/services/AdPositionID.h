#pragma once
// AdPositionID: the ad network's identifiers, and the other fixed values the
// ad requests carry, read from the settings file. A missing setting or an id
// of the wrong form is logged as an error once and reads as empty: the
// network then refuses the load, and the request ends in the time-out notice.
#include <string>

struct AdPositionID {
  // The application id: 7 decimal digits (setting "ad_app_id").
  static std::string APP_ID();
  // The rewarded-video unit id: 9 decimal digits (setting "ad_reward_unit_id").
  static std::string REWARD_VIDEO_NORMAL();

  // The application name given at initialisation ("ad_app_name").
  static std::string AppName();
  // The user and scenario identifiers and the custom data of the load
  // request ("ad_user_id", "ad_scenario_id", "ad_custom_data").
  static std::string UserId();
  static std::string ScenarioId();
  static std::string CustomData();
  // The tag that begins every ad log line ("ad_log_tag"), and its variant with
  // spaces inside the brackets ("[Ad]" -> "[ Ad ]") used by the play error notice.
  static std::string LogTag();
  static std::string LogTagSpaced();

  // True when text is exactly `digits` decimal digits.
  static bool IsDigits(const std::string& text, size_t digits);
};
