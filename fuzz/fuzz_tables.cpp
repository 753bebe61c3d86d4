// Every table type's reader: the first byte picks the table, the rest is its
// text. A DataError is the only way to refuse; what loads is walked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "examyear/data/DataError.h"
#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"

namespace {
template <class T>
void Load(std::string_view text) {
  Datafile<T> table("fuzz");
  try {
    table.LoadFromText(text);
  } catch (const DataError&) {
    return;
  }
  size_t n = 0;
  for (auto& [id, record] : table.Dict) n += id.size();
  (void)n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 16) {
    case 0: Load<Audio_BGM>(text); break;
    case 1: Load<Audio_SE>(text); break;
    case 2: Load<Data_Vocab>(text); break;
    case 3: Load<Data_Surname>(text); break;
    case 4: Load<Data_Profile>(text); break;
    case 5: Load<Data_Province>(text); break;
    case 6: Load<Data_Request>(text); break;
    case 7: Load<Data_Mode>(text); break;
    case 8: Load<Data_Res>(text); break;
    case 9: Load<Data_TimeNode>(text); break;
    case 10: Load<Data_TimeLine>(text); break;
    case 11: Load<Data_Buff>(text); break;
    case 12: Load<Data_Effect>(text); break;
    case 13: Load<Data_Task>(text); break;
    case 14: Load<Data_Rank>(text); break;
    default: Load<UnivCfg_Univ>(text); break;
  }
  return 0;
}
