#pragma once
// JsonMapper: reads JSON text (UTF-8, RFC 8259) onto records through their
// field lists (JsonFields.h), with simdjson's on-demand parser: tables (an
// object of records), single records (the save file) and whole documents as
// nlohmann::ordered_json. simdjson stays inside JsonMapper.cpp.
//
// - A leading UTF-8 byte-order mark is skipped.
// - Strict about types, lenient about presence: an omitted field keeps its
//   default, a member that matches no field is read through (and must be
//   valid JSON) and ignored; a value of the wrong type, a number that is not
//   a 32-bit integer for an integer field, broken UTF-8, broken JSON, text
//   after the value or a record id given twice is an error. JSON null reads
//   as the empty text for text fields (unset for optional texts).
// - Nesting deeper than kMaxDepth levels is an error, not a deep recursion.
// - Every error is a DataError: "<where>: record "<id>", field "<name>":
//   <what>", with the parts that are known; syntax errors say "JSON syntax
//   error: ..." and give the line and column where the reader stopped.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "examyear/data/JsonFields.h"

class DataTextBlock;

class JsonMapper {
 public:
  // Levels of arrays and objects a text may nest (the files need four).
  static constexpr int kMaxDepth = 256;

  // Where the records of a table go as they are read. Its calls must not
  // read JSON themselves: a thread's reads share one parser.
  class TableSink {
   public:
    virtual ~TableSink() = default;
    // A new default record under `id`, to be filled in place; nullptr when
    // the id is taken.
    virtual void* Add(std::string_view id) = 0;
    // The record last added has been read; `present` has bit i set for
    // field i given in the text.
    virtual void Read(uint64_t present) = 0;
    // The record last added did not read (the error follows).
    virtual void Drop(std::string_view id) = 0;
    // Where text fields keep their characters (DataText), or nullptr.
    virtual DataTextBlock* Texts() { return nullptr; }
  };

  // An object of records, each read through `fields`.
  static void ReadTable(std::string_view text, std::span<const JsonFieldSlot> fields, TableSink& sink,
                        std::string_view where);
  // One record; returns the fields present (bit i = field i). A field given
  // more than once takes its last value; when `repeated` is given, it
  // receives the name of each such field once for every repetition.
  static uint64_t ReadRecord(std::string_view text, std::span<const JsonFieldSlot> fields, void* record,
                             std::string_view where, std::vector<std::string>* repeated = nullptr);
  // Any JSON value.
  static nlohmann::ordered_json ReadTree(std::string_view text, std::string_view where);
};
