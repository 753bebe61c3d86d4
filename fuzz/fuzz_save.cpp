// The save file's load path: any bytes either give a DataError or a record
// that saves and reloads to the same record (load-save-reload equal).
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "examyear/data/DataError.h"
#include "examyear/data/JsonMapper.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/SaveRecords.h"

void FuzzSave(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Save_Status first;
  std::vector<std::string> repeated;
  try {
    JsonMapper::ReadRecord(text, JsonFieldSlots<Save_Status>(), &first, "fuzz", &repeated);
  } catch (const DataError&) {
    return;
  }
  std::string saved = ResourceManager::ToJsonText(WriteJsonRecord(first));
  Save_Status second;
  try {
    second = ResourceManager::FromJsonText<Save_Status>(saved, "saved");
  } catch (const DataError& e) {
    throw FuzzFailure(std::string("a saved record does not load again: ") + e.what());
  }
  if (ResourceManager::ToJsonText(WriteJsonRecord(second)) != saved) throw FuzzFailure("load-save-reload differs");
}
