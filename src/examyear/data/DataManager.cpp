/*
 * Holds the non-template half of save loading: it builds the paths, moves an unreadable file out
 * of the way and words the warnings. Load in the header sweeps temporaries before it reads, and
 * calls KeepAside before it saves the defaults, since that save goes to the same path. No state is
 * kept between calls.
 */
#include "examyear/data/DataManager.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/Platform.h"

std::string DataManager::DataFolder() {
  std::string dir = engine::Platform::DataPath();
  // The callers add their own '/', so "data/" becomes "data" and then "data/Savefile". The empty
  // check comes first because back() on an empty string is undefined.
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string DataManager::SavefileDir() { return DataFolder() + "/Savefile"; }

std::string DataManager::SavefilePath(const std::string& filename) { return SavefileDir() + "/" + filename; }

bool DataManager::CheckSavefileDir() {
  std::string error;
  if (engine::Platform::CreateFolder(SavefileDir(), &error)) return true;
  engine::Log::Error("[GameManager.CheckSavefileDir] " + error);
  return false;
}

std::string DataManager::Link(const std::string& folder, const std::string& file) {
  return "\n(at <a href=\"" + folder + "\\Savefile" + "\" line=\"-1\">" + file + "</a>)";
}

void DataManager::KeepAside(const std::string& file, const std::string& reason) {
  std::string aside = file + ".broken";
  // The plain name counts as the first copy, so numbers start at 2: "a.json.broken", then
  // "a.json.broken-2", "a.json.broken-3". Earlier copies are not replaced.
  for (int n = 2; engine::Platform::Exists(aside); ++n) aside = file + ".broken-" + std::to_string(n);
  std::error_code ec;
  // The error_code overload reports failure without a filesystem_error, so Load can go on to the
  // defaults.
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    engine::Log::Error("[DataManager.Load] The save file " + file + " cannot be read (" + reason +
                       ") and cannot be kept aside (" + ec.message() + "); starting from the defaults.");
    return;
  }
  engine::Log::Warning("[DataManager.Load] The save file " + file + " cannot be read (" + reason +
                       "); it is kept as " + aside + " and the game starts from the defaults.");
}

void DataManager::SweepTemporaries(const std::string& file) {
  int removed = engine::Platform::RemoveStaleTemporaries(file);
  // Nothing removed means nothing to report.
  if (removed <= 0) return;
  std::string line = "[DataManager.Load] removed ";
  line += std::to_string(removed);
  line += removed == 1 ? " temporary file" : " temporary files";
  line += " that interrupted saves of " + file + " left behind.";
  engine::Log::Warning(line);
}

void DataManager::WarnRepeated(const std::string& file, const std::vector<std::string>& fields) {
  std::string names;
  for (const std::string& f : fields) {
    if (!names.empty()) names += ", ";
    names += "\"" + f + "\"";
  }
  engine::Log::Warning("[DataManager.Load] The save file " + file + " gives a key more than once (" + names +
                       "); the last value is used.");
}

void DataManager::WarnNegative(const std::string& file, const char* field, int64_t value) {
  engine::Log::Warning("[DataManager.Load] The save file " + file + " has a negative " + field + " (" +
                       std::to_string(value) + ").");
}
