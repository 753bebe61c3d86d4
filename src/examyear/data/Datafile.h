#pragma once
// Datafile<T>: one read-only data table, an ordered map from record id to
// record in file order, loaded once from the resource "GameData/<Name>".
//
// Load() throws DataError naming the table and what is wrong: a missing file,
// broken JSON, a top level that is not an object of records, a record or
// field of the wrong type, a record id given twice.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "examyear/data/GamePath.h"
#include "examyear/data/DataError.h"
#include "examyear/data/JsonFields.h"
#include "examyear/data/JsonMapper.h"
#include "examyear/data/OrderedMap.h"
#include "examyear/data/ResourceManager.h"

// The interface of every table.
class IData {
 public:
  virtual ~IData() = default;
  virtual const std::string& Name() const = 0;
};

template <class T>
class Datafile : public IData {
  // Declared before Dict: the records, which point into it, go first.
  DataTextBlock m_texts;

 public:
  explicit Datafile(std::string name) {
    if (name.empty())
      engine::Log::Error("The savefile name is empty ");
    else
      m_name = std::move(name);
  }

  OrderedMap<std::string, T> Dict;
  const std::string& Name() const override { return m_name; }

  // Reads the table's resource and fills Dict; returns the table.
  Datafile& Load() {
    std::string path = std::string(GamePath::DatafilePath) + m_name;
    std::string file;
    std::string text;
    try {
      text = ResourceManager::ReadTextResource(path, &file);
    } catch (const DataError& e) {
      throw DataError("table " + m_name + ": " + e.what());
    }
    return LoadFromText(text, file);
  }

  // The same mapping from text at hand (tools and tests).
  Datafile& LoadFromText(std::string_view text, std::string_view where = {}) {
    Dict.clear();
    m_present.clear();
    // Every text of the table goes into one block (see DataText).
    m_texts.Reset(text.size() + 1);
    Sink sink(*this);
    JsonMapper::ReadTable(text, JsonFieldSlots<T>(), sink,
                          "table " + m_name + (where.empty() ? "" : " (" + std::string(where) + ")"));
    return *this;
  }

  // The record `id`; throws DataError naming the table when it is missing.
  const T& Get(std::string_view id) const {
    if (const T* r = Dict.find(id)) return *r;
    throw DataError("table " + m_name + " has no record \"" + std::string(id) + "\"");
  }
  // Whether the file gave the field for the record (omitted fields read as
  // defaults; the content check tells the two apart where it matters).
  bool HasField(std::string_view id, std::string_view field) const {
    long i = Dict.index_of(id);
    int f = JsonFieldIndex<T>(field);
    if (i < 0 || f < 0 || static_cast<size_t>(i) >= m_present.size()) return false;
    return (m_present[static_cast<size_t>(i)] >> f) & 1;
  }
  // The same by the record's place in Dict and the field's index.
  bool HasFieldAt(size_t position, int field) const {
    if (position >= m_present.size() || field < 0 || field >= 64) return false;
    return (m_present[position] >> field) & 1;
  }

 private:
  // Where JsonMapper puts the records: filled in place, and taken out again
  // when one does not read.
  class Sink : public JsonMapper::TableSink {
   public:
    explicit Sink(Datafile& table) : m_table(table) {}
    void* Add(std::string_view id) override { return m_table.Dict.try_append(id); }
    void Read(uint64_t present) override { m_table.m_present.push_back(present); }
    void Drop(std::string_view id) override { m_table.Dict.erase(id); }
    DataTextBlock* Texts() override { return &m_table.m_texts; }

   private:
    Datafile& m_table;
  };

  std::string m_name;
  std::vector<uint64_t> m_present;  // per record in Dict order: fields present in the file
};

// The registry name of a record type: its type name in lower case.
template <class T>
std::string LowerTypeName() {
  std::string s(T::TypeName);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
