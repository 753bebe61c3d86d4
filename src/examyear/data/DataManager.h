#pragma once
// DataManager: reads and writes save records in the folder "Savefile" under
// the persistent data folder.
//
// - Load<T>(filename): an existing file is read (a byte-order mark skipped,
//   missing keys left at their defaults). A missing file is created with the
//   defaults. A file that exists but cannot be read or parsed is never
//   overwritten silently: it is renamed aside ("<filename>.broken", or
//   ".broken-2", ... when that name is taken), a warning names both files, and
//   the defaults are used and written.
// - Save<T>(record, filename): writes the record through a temporary file
//   that is flushed and renamed over the old one, so a crash leaves the old
//   or the new file, never a torn one. Returns false (and logs an error) when
//   the write fails.
#include <string>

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

  template <class T>
  static T Load(const std::string& filename) {
    // The folder is asked for once; the file is read with no look-up first.
    std::string folder = DataFolder();
    std::string file = folder + "/Savefile/" + filename;
    std::string text;
    std::string error;
    bool there = true;
    try {
      there = TextFile::Read(file, text, TextFile::Want::AnyThere);
    } catch (const DataError& e) {
      error = e.what();
    }
    if (there) {
      engine::Log::Info("File # <color=yellow>" + filename + "</color> is Loaded." + Link(folder, file));
      if (error.empty()) {
        try {
          return ResourceManager::FromJsonText<T>(text, file);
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
};
