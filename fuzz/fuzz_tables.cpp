// Every table type's reader: the first byte picks the table, the rest is its
// text. A DataError is the only way to refuse; what loads is walked.
#include <string_view>

#include "FuzzTables.h"
#include "FuzzTargets.h"
#include "examyear/data/DataError.h"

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

void FuzzTables(const uint8_t* data, size_t size) {
  if (size == 0) return;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  WithTableType(data[0], [&]<class T>(T*) { Load<T>(text); });
}
