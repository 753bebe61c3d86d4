#pragma once
// DataManager: reads and writes save records in the folder "Savefile" under
// the persistent data folder.
//
// - Load<T>(filename): first the temporary files that killed writes left
//   behind are removed. An existing regular file of at most kMaxSaveBytes is
//   read (a byte-order mark skipped, missing keys left at their defaults; a
//   key given twice, or a negative version, record_score or record_time, is
//   read as given and warned of). A missing file is created with the
//   defaults. A file that exists but cannot be read or parsed is never
//   overwritten silently (nor is anything at the path that is not a regular
//   file, or a file larger than the cap): it is renamed aside ("<filename>.broken", or
//   ".broken-2", ... when that name is taken), a warning names both files, and
//   the defaults are used and written.
// - Save<T>(record, filename): writes the record through a temporary file
//   that is flushed and renamed over the old one, so a crash leaves the old
//   or the new file, never a torn one. Returns false (and logs an error) when
//   the write fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "examyear/data/DataError.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/TextFile.h"

class DataManager {
 public:
  // The persistent data folder's "Savefile" folder, without a trailing '/'.
  static std::string SavefileDir();
  // SavefileDir() + "/" + filename.
  static std::string SavefilePath(const std::string& filename);
  // Makes sure SavefileDir() exists; false (and an error line) when it cannot.
  static bool CheckSavefileDir();

  // Far above any real save (a few KB; a 64 KB name is allowed): a larger
  // file is kept aside as broken rather than read into memory.
  static constexpr size_t kMaxSaveBytes = size_t{4} << 20;

  template <class T>
  static T Load(const std::string& filename) {
    // The folder is asked for once; the file is read with no look-up first.
    std::string folder = DataFolder();
    std::string file = folder + "/Savefile/" + filename;
    SweepTemporaries(file);
    std::string text;
    std::string error;
    bool there = true;
    try {
      there = TextFile::Read(file, text, TextFile::Want::AnyThere, kMaxSaveBytes);
    } catch (const DataError& e) {
      error = e.what();
    }
    if (there) {
      if (error.empty()) {
        try {
          T record = Parse<T>(text, file);
          engine::Log::Info("File # <color=yellow>" + filename + "</color> is Loaded." + Link(folder, file));
          return record;
        } catch (const DataError& e) {
          error = e.what();
        }
      }
      KeepAside(file, error);
    } else {
      engine::Log::Info("File # <color=red>" + filename + "</color> is not existed, a new is created." +
                        Link(folder, file));
    }
    T record{};
    Save<T>(record, filename);
    return record;
  }

  template <class T>
  static bool Save(const T& record, const std::string& filename) {
    if (!ResourceManager::SaveJson(SavefilePath(filename), record)) return false;
    engine::Log::Info("File # <color=yellow>" + filename.substr(0, filename.find('.')) + "</color> is Saved");
    return true;
  }

 private:
  // The persistent data folder without a trailing '/'.
  static std::string DataFolder();
  static std::string Link(const std::string& folder, const std::string& file);
  // Renames a broken save file aside and logs the warning.
  static void KeepAside(const std::string& file, const std::string& reason);
  // Removes the temporary files that killed writes of `file` left behind.
  static void SweepTemporaries(const std::string& file);
  static void WarnRepeated(const std::string& file, const std::vector<std::string>& fields);
  static void WarnNegative(const std::string& file, const char* field, int64_t value);

  // The record the text holds; a field given twice or a count below zero is
  // read as given, with a warning.
  template <class T>
  static T Parse(std::string_view text, const std::string& file) {
    if constexpr (JsonRecord<T>) {
      T record{};
      std::vector<std::string> repeated;
      JsonMapper::ReadRecord(text, JsonFieldSlots<T>(), &record, file, &repeated);
      if (!repeated.empty()) WarnRepeated(file, repeated);
      if constexpr (requires { record.version; })
        if (record.version < 0) WarnNegative(file, "version", record.version);
      if constexpr (requires { record.record_score; })
        if (record.record_score < 0) WarnNegative(file, "record_score", record.record_score);
      if constexpr (requires { record.record_time; })
        if (record.record_time < 0) WarnNegative(file, "record_time", record.record_time);
      return record;
    } else {
      return ResourceManager::FromJsonText<T>(text, file);
    }
  }
};
