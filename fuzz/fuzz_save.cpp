// The save file's load path: any bytes either give a DataError or a record
// that saves and reloads to the same record (load-save-reload equal).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "examyear/data/DataError.h"
#include "examyear/data/JsonMapper.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/SaveRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Save_Status first;
  std::vector<std::string> repeated;
  try {
    JsonMapper::ReadRecord(text, JsonFieldSlots<Save_Status>(), &first, "fuzz", &repeated);
  } catch (const DataError&) {
    return 0;
  }
  std::string saved = ResourceManager::ToJsonText(WriteJsonRecord(first));
  Save_Status second = ResourceManager::FromJsonText<Save_Status>(saved, "saved");  // must not throw
  std::string again = ResourceManager::ToJsonText(WriteJsonRecord(second));
  if (again != saved) std::abort();
  return 0;
}
