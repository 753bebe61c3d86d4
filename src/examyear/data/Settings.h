#pragma once
// Settings: the named values authored with the screens (ad network ids,
// service ids, addresses, switches), read from the one settings file
// "settings" under the resource roots (resources/settings.json).
//
// - The file is a flat JSON object: each member is one setting, a string,
//   a number or a bool. Nested objects and arrays are refused.
// - It is read on first use. A missing or broken file is an error of the
//   content: logged once, every setting then reads as missing, and callers
//   fall back to their defaults.
// - Values are read by kind; a setting of another kind than asked for reads
//   as missing (logged as an error), never as a silently converted value.
// - Set() replaces a value in memory only (tests, debug); Reload() rereads
//   the file and drops such changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Settings {
 public:
  static std::optional<std::string> GetString(std::string_view key);
  static std::optional<bool> GetBool(std::string_view key);
  static std::optional<double> GetNumber(std::string_view key);

  static std::string GetString(std::string_view key, std::string_view fallback);
  static bool GetBool(std::string_view key, bool fallback);
  static double GetNumber(std::string_view key, double fallback);

  static bool Has(std::string_view key);
  static std::vector<std::string> Keys();

  static void Set(std::string_view key, std::string value);
  static void Set(std::string_view key, const char* value) { Set(key, std::string(value)); }
  static void Set(std::string_view key, bool value);
  static void Set(std::string_view key, double value);

  // Rereads the file now.
  static void Reload();
  // Replaces every setting with those of text (a flat JSON object); false,
  // with the reason logged, when text is not one. Used by Reload and tests.
  static bool LoadFromText(std::string_view text);
};
