#pragma once
// The save records. SaveObject carries the four base fields; Save_Status is
// the one save record of the game (consent, tutorial flag, best run). The
// file holds the 14 fields by name; see DataManager for the file form.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "examyear/data/JsonFields.h"

struct SaveObject {
  virtual ~SaveObject() = default;
  std::string user_id;                  // the player id
  std::optional<std::string> fileTime;  // reserved; unset is written as null
  bool backup = false;                  // reserved
  int32_t version = 0;                  // reserved
  virtual void CheckSelf() {}
};

struct Save_Status : SaveObject {
  static constexpr std::string_view TypeName = "Save_Status";
  std::map<std::string, bool> achievements;  // reserved, stays empty
  bool record_privacy = false;               // privacy terms agreed
  bool record_tutorial = false;              // tutorial finished
  bool record_completed = false;             // a best-run record exists
  bool record_commented = false;             // review invitation accepted
  int32_t record_time = 0;                   // world time of the best run
  int32_t record_score = 0;
  std::string record_name;
  std::string record_profilePath;
  std::string record_schoolName;

  static constexpr auto Fields() {
    return std::make_tuple(
        JsonField("user_id", &Save_Status::user_id), JsonField("fileTime", &Save_Status::fileTime),
        JsonField("backup", &Save_Status::backup), JsonField("version", &Save_Status::version),
        JsonField("achievements", &Save_Status::achievements),
        JsonField("record_privacy", &Save_Status::record_privacy),
        JsonField("record_tutorial", &Save_Status::record_tutorial),
        JsonField("record_completed", &Save_Status::record_completed),
        JsonField("record_commented", &Save_Status::record_commented),
        JsonField("record_time", &Save_Status::record_time), JsonField("record_score", &Save_Status::record_score),
        JsonField("record_name", &Save_Status::record_name),
        JsonField("record_profilePath", &Save_Status::record_profilePath),
        JsonField("record_schoolName", &Save_Status::record_schoolName));
  }
};
