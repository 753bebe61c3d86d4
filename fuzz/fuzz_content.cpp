// The content check over fuzzed tables: the shipped sixteen tables with one
// of them (the first byte picks which, as in fuzz_tables) replaced by the
// fuzzed text. A table that loads is checked; the check reports what is
// wrong and never crashes, throws or runs without end.
#include <memory>
#include <string_view>
#include <type_traits>

#include "FuzzTables.h"
#include "FuzzTargets.h"
#include "examyear/data/DataError.h"
#include "examyear/run/ContentCheck.h"

namespace {
template <class T>
const Datafile<T>*& Slot(ContentCheck::Tables& t) {
  if constexpr (std::is_same_v<T, Audio_BGM>) return t.bgm;
  else if constexpr (std::is_same_v<T, Audio_SE>) return t.se;
  else if constexpr (std::is_same_v<T, Data_Vocab>) return t.vocab;
  else if constexpr (std::is_same_v<T, Data_Surname>) return t.surname;
  else if constexpr (std::is_same_v<T, Data_Profile>) return t.profile;
  else if constexpr (std::is_same_v<T, Data_Province>) return t.province;
  else if constexpr (std::is_same_v<T, Data_Request>) return t.request;
  else if constexpr (std::is_same_v<T, Data_Mode>) return t.mode;
  else if constexpr (std::is_same_v<T, Data_Res>) return t.res;
  else if constexpr (std::is_same_v<T, Data_TimeNode>) return t.timenode;
  else if constexpr (std::is_same_v<T, Data_TimeLine>) return t.timeline;
  else if constexpr (std::is_same_v<T, Data_Buff>) return t.buff;
  else if constexpr (std::is_same_v<T, Data_Effect>) return t.effect;
  else if constexpr (std::is_same_v<T, Data_Task>) return t.task;
  else if constexpr (std::is_same_v<T, Data_Rank>) return t.rank;
  else return t.univ;
}

// The shipped tables, loaded once (a table that cannot be read stays empty).
struct Shipped {
  ContentCheck::Tables tables;
  Shipped() {
    for (int i = 0; i < 16; ++i)
      WithTableType(static_cast<uint8_t>(i), [&]<class T>(T*) {
        auto* table = new Datafile<T>(LowerTypeName<T>());  // lives as long as the process
        try {
          table->LoadFromText(FuzzShippedTable(LowerTypeName<T>()));
        } catch (const DataError&) {
        }
        Slot<T>(tables) = table;
      });
  }
};
}  // namespace

void FuzzContent(const uint8_t* data, size_t size) {
  if (size == 0) return;
  static const Shipped shipped;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  WithTableType(data[0], [&]<class T>(T*) {
    Datafile<T> fuzzed(LowerTypeName<T>());
    try {
      fuzzed.LoadFromText(text);
    } catch (const DataError&) {
      return;
    }
    ContentCheck::Tables tables = shipped.tables;
    Slot<T>(tables) = &fuzzed;
    ContentCheck::Report report = ContentCheck::Check(tables);
    (void)report.ToText();
  });
}
