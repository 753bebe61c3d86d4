#pragma once
// Mapping between JSON objects and record types by field name.
//
// A record type lists its fields once, in declaration order:
//   static constexpr auto Fields() {
//     return std::make_tuple(JsonField("file", &Audio_BGM::file), ...);
//   }
// Reading matches members to fields by exact (case-sensitive) name, ignores
// members that match no field and leaves omitted fields at their defaults.
// A member of the wrong type is an error naming the field (JsonFieldError).
// Text fields read JSON null as the empty text (optional texts as unset).
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "examyear/data/DataText.h"
#include "examyear/data/JsonReader.h"
#include "examyear/data/OrderedMap.h"
#include "examyear/data/TextEquals.h"

// A value that does not fit its field; `field` names the member.
class JsonFieldError : public std::runtime_error {
 public:
  JsonFieldError(std::string field, const std::string& message)
      : std::runtime_error(message), field(std::move(field)) {}
  std::string field;
};

template <class T, class M>
struct JsonFieldDesc {
  std::string_view name;
  M T::*member;
};
template <class T, class M>
constexpr JsonFieldDesc<T, M> JsonField(std::string_view name, M T::*member) {
  return {name, member};
}

template <class T>
concept JsonRecord = requires { T::Fields(); };

// Number of fields of a record type.
template <JsonRecord T>
constexpr size_t JsonFieldCount() {
  return std::tuple_size_v<decltype(T::Fields())>;
}

// The field names of a record type, in declaration order.
namespace json_detail {
template <JsonRecord T>
inline constexpr auto kFieldNames =
    std::apply([](auto... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; }, T::Fields());
}
template <JsonRecord T>
constexpr const auto& JsonFieldNames() {
  return json_detail::kFieldNames<T>;
}
namespace json_detail {
// The name patterns of the fields, and an empty one after the last (the hint
// after the last field matches nothing).
template <JsonRecord T>
inline constexpr auto kNamePatterns = [] {
  std::array<JsonNamePattern, std::tuple_size_v<decltype(T::Fields())> + 1> p{};
  for (size_t i = 0; i + 1 < p.size(); ++i) p[i] = MakeJsonNamePattern(kFieldNames<T>[i]);
  return p;
}();
}

// Side-by-side measurement only: read with the old JsonReader.
inline bool g_useOldJsonReader = false;

// [SECTION] The fields as JsonMapper reads them
// Each field's kind (from its member type) and the way to the member in a
// record, so that the reader (JsonMapper.cpp) needs no template per record.
enum class JsonFieldKind : uint8_t { Text, TextList, String, OptionalString, StringList, Int32, Bool, FlagMap };
struct JsonFieldSlot {
  std::string_view name;
  JsonFieldKind kind;
  void* (*at)(void* record);  // the member in the record at `record`
};
namespace json_detail {
template <class D>
struct MemberOf;
template <class T, class M>
struct MemberOf<JsonFieldDesc<T, M>> {
  using type = M;
};
template <class M>
constexpr JsonFieldKind KindOf() {
  if constexpr (std::is_same_v<M, DataText>)
    return JsonFieldKind::Text;
  else if constexpr (std::is_same_v<M, std::vector<DataText>>)
    return JsonFieldKind::TextList;
  else if constexpr (std::is_same_v<M, std::string>)
    return JsonFieldKind::String;
  else if constexpr (std::is_same_v<M, std::optional<std::string>>)
    return JsonFieldKind::OptionalString;
  else if constexpr (std::is_same_v<M, std::vector<std::string>>)
    return JsonFieldKind::StringList;
  else if constexpr (std::is_same_v<M, int32_t>)
    return JsonFieldKind::Int32;
  else if constexpr (std::is_same_v<M, bool>)
    return JsonFieldKind::Bool;
  else if constexpr (std::is_same_v<M, std::map<std::string, bool>>)
    return JsonFieldKind::FlagMap;
  else
    static_assert(sizeof(M) == 0, "no JSON reading for this member type");
}
template <JsonRecord T, size_t I>
void* FieldAt(void* record) {
  static constexpr auto fields = T::Fields();
  return &(static_cast<T*>(record)->*(std::get<I>(fields).member));
}
template <JsonRecord T, size_t... I>
constexpr auto MakeSlots(std::index_sequence<I...>) {
  constexpr auto fields = T::Fields();
  return std::array<JsonFieldSlot, sizeof...(I)>{JsonFieldSlot{
      std::get<I>(fields).name,
      KindOf<typename MemberOf<std::remove_cvref_t<decltype(std::get<I>(fields))>>::type>(), &FieldAt<T, I>}...};
}
template <JsonRecord T>
inline constexpr auto kSlots = MakeSlots<T>(std::make_index_sequence<std::tuple_size_v<decltype(T::Fields())>>());
}  // namespace json_detail
// The fields of a record type, in declaration order, for JsonMapper.
template <JsonRecord T>
constexpr std::span<const JsonFieldSlot> JsonFieldSlots() {
  static_assert(std::tuple_size_v<decltype(T::Fields())> <= 64, "the presence mask has 64 bits");
  return json_detail::kSlots<T>;
}

// The same at compile time.
template <JsonRecord T>
constexpr int JsonFieldIndexOf(std::string_view name) {
  const auto& names = JsonFieldNames<T>();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}
// Index of the field called `name`, or -1. `hint` is tried first (members
// mostly come in declaration order).
template <JsonRecord T>
int JsonFieldIndex(std::string_view name, size_t hint = 0) {
  const auto& names = JsonFieldNames<T>();
  if (hint < names.size() && TextEquals(names[hint], name)) return static_cast<int>(hint);
  for (size_t i = 0; i < names.size(); ++i)
    if (TextEquals(names[i], name)) return static_cast<int>(i);
  return -1;
}

// [SECTION] Reading values
namespace json_detail {

[[noreturn]] inline void WrongType(JsonReader::Kind got, const char* wanted) {
  throw std::runtime_error(std::string("expected ") + wanted + ", got " + JsonReader::KindName(got));
}

inline void ReadValue(JsonReader& r, std::string& out) {
  if (r.TryReadPlainString(out)) return;
  auto k = r.Peek();
  if (k == JsonReader::Kind::Null) {
    r.ReadNull();
    out.clear();
    return;
  }
  if (k != JsonReader::Kind::String) WrongType(k, "a string");
  r.ReadString(out);
}
// A table's text: kept in the reader's text block when it has one.
EXAMYEAR_JSON_INLINE void KeepText(JsonReader& r, std::string_view s, DataText& out) {
  if (DataTextBlock* block = r.TextBlock())
    block->Keep(s, out);
  else
    out = s;
}
// The general paths of the readers below, out of line: the fast paths are
// inlined into each record's reader.
[[gnu::noinline]] inline void ReadTextSlow(JsonReader& r, DataText& out) {
  auto k = r.Peek();
  if (k == JsonReader::Kind::Null) {
    r.ReadNull();
    out = DataText();
    return;
  }
  if (k != JsonReader::Kind::String) WrongType(k, "a string");
  std::string scratch;
  KeepText(r, r.ReadStringView(scratch), out);
}
[[gnu::noinline]] inline void ReadInt32Slow(JsonReader& r, int32_t& out) {
  auto k = r.Peek();
  if (k != JsonReader::Kind::Number) WrongType(k, "an integer");
  if (!r.ReadInt32(out)) throw std::runtime_error("expected a 32-bit integer");
}
[[gnu::noinline]] inline void ReadBoolSlow(JsonReader& r, bool& out) {
  auto k = r.Peek();
  if (k != JsonReader::Kind::Bool) WrongType(k, "true or false");
  out = r.ReadBool();
}
EXAMYEAR_JSON_INLINE void ReadValue(JsonReader& r, DataText& out) {
  std::string_view s;
  if (r.TryReadPlainStringView(s))
    KeepText(r, s, out);
  else
    ReadTextSlow(r, out);
}
inline void ReadValue(JsonReader& r, std::vector<DataText>& out) {
  auto k = r.Peek();
  if (k != JsonReader::Kind::Array) WrongType(k, "an array of strings");
  out.clear();
  std::string scratch;
  auto arr = r.BeginArray();
  while (arr.Next()) {
    std::string_view s;
    if (!r.TryReadPlainStringView(s)) {
      auto ek = r.Peek();
      if (ek != JsonReader::Kind::String) WrongType(ek, "an array of strings");
      s = r.ReadStringView(scratch);
    }
    KeepText(r, s, out.emplace_back());
  }
}
inline void ReadValue(JsonReader& r, std::optional<std::string>& out) {
  if (r.Peek() == JsonReader::Kind::Null) {
    r.ReadNull();
    out.reset();
    return;
  }
  std::string s;
  ReadValue(r, s);
  out = std::move(s);
}
EXAMYEAR_JSON_INLINE void ReadValue(JsonReader& r, int32_t& out) {
  if (!r.TryReadInt32(out)) ReadInt32Slow(r, out);
}
EXAMYEAR_JSON_INLINE void ReadValue(JsonReader& r, bool& out) {
  if (!r.TryReadBool(out)) ReadBoolSlow(r, out);
}
inline void ReadValue(JsonReader& r, std::vector<std::string>& out) {
  auto k = r.Peek();
  if (k != JsonReader::Kind::Array) WrongType(k, "an array of strings");
  out.clear();
  auto arr = r.BeginArray();
  while (arr.Next()) {
    std::string& item = out.emplace_back();
    if (r.TryReadPlainString(item)) continue;
    auto ek = r.Peek();
    if (ek != JsonReader::Kind::String) WrongType(ek, "an array of strings");
    r.ReadString(item);
  }
}
inline void ReadValue(JsonReader& r, std::map<std::string, bool>& out) {
  auto k = r.Peek();
  if (k != JsonReader::Kind::Object) WrongType(k, "an object of true/false values");
  out.clear();
  std::string key;
  auto obj = r.BeginObject();
  while (obj.Next(key)) {
    bool v = false;
    ReadValue(r, v);
    out[key] = v;
  }
}

}  // namespace json_detail

namespace json_detail {
template <JsonRecord T, size_t I>
EXAMYEAR_JSON_INLINE void ReadField(JsonReader& r, T& out) {
  static constexpr auto fields = T::Fields();
  ReadValue(r, out.*(std::get<I>(fields).member));
}
// Reads field `index`: a chain of compares on the index with every value
// reader inlined (a table of function pointers made a call per member).
template <JsonRecord T, size_t... I>
EXAMYEAR_JSON_INLINE void ReadFieldAt(JsonReader& r, T& out, size_t index, std::index_sequence<I...>) {
  (void)((index == I ? (ReadField<T, I>(r, out), true) : false) || ...);
}

// Reads the fields from I on while they follow one another in declaration
// order and in the object's own layout (ObjectScope::TryNextInLayout);
// returns the index of the first field not read so. `current` names the
// field being read, for the error.
template <JsonRecord T, size_t I>
EXAMYEAR_JSON_INLINE size_t ReadRun(JsonReader& r, JsonReader::ObjectScope& obj, T& out, uint64_t& present,
                                    size_t& current) {
  if constexpr (I >= JsonFieldCount<T>()) {
    return I;
  } else {
    if (!obj.TryNextInLayout(kNamePatterns<T>[I])) return I;
    current = I;
    ReadField<T, I>(r, out);
    present |= uint64_t{1} << I;
    return ReadRun<T, I + 1>(r, obj, out, present, current);
  }
}
// The run from field `from`, for `from` known only at run time.
template <JsonRecord T, size_t... I>
EXAMYEAR_JSON_INLINE size_t ReadRunFrom(size_t from, JsonReader& r, JsonReader::ObjectScope& obj, T& out,
                                        uint64_t& present, size_t& current, std::index_sequence<I...>) {
  size_t next = from;
  (void)((from == I ? (next = ReadRun<T, I>(r, obj, out, present, current), true) : false) || ...);
  return next;
}
}  // namespace json_detail

// Reads one record object; returns the bit mask of the fields present
// (bit i = field i). Throws JsonFieldError for a misfit member and
// JsonSyntaxError for broken text.
//
// Each member is matched by name (the next field in declaration order is
// tried first); after one is read, the fields that follow it in order and in
// the object's own layout are read straight on, with no look-up.
template <JsonRecord T>
uint64_t ReadJsonRecord(JsonReader& r, T& out) {
  static_assert(JsonFieldCount<T>() <= 64);
  constexpr size_t kCount = JsonFieldCount<T>();
  auto k = r.Peek();
  if (k != JsonReader::Kind::Object)
    throw JsonFieldError("", std::string("expected an object, got ") + JsonReader::KindName(k));
  uint64_t present = 0;
  static constexpr const auto& patterns = json_detail::kNamePatterns<T>;
  std::string_view key;
  std::string scratch;
  size_t hint = 0;
  size_t current = 0;
  bool matched = false;
  auto obj = r.BeginObject();
  try {
    while (obj.Next(key, scratch, patterns[hint], matched)) {
      int index = matched ? static_cast<int>(hint) : JsonFieldIndex<T>(key, hint);
      if (index < 0) {
        r.Skip();
        continue;
      }
      current = static_cast<size_t>(index);
      json_detail::ReadFieldAt(r, out, current, std::make_index_sequence<kCount>());
      present |= uint64_t{1} << index;
      hint = json_detail::ReadRunFrom(current + 1, r, obj, out, present, current,
                                      std::make_index_sequence<kCount + 1>());
    }
  } catch (const JsonSyntaxError&) {
    throw;
  } catch (const std::exception& e) {
    throw JsonFieldError(std::string(JsonFieldNames<T>()[current]), e.what());
  }
  return present;
}

// [SECTION] Writing values (the save file and SaveJson)
namespace json_detail {
inline nlohmann::ordered_json ToJsonValue(const std::string& v) { return v; }
inline nlohmann::ordered_json ToJsonValue(const DataText& v) { return v.str(); }
inline nlohmann::ordered_json ToJsonValue(const std::vector<DataText>& v) {
  nlohmann::ordered_json a = nlohmann::ordered_json::array();
  for (const DataText& t : v) a.push_back(t.str());
  return a;
}
inline nlohmann::ordered_json ToJsonValue(const std::optional<std::string>& v) {
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}
inline nlohmann::ordered_json ToJsonValue(int32_t v) { return v; }
inline nlohmann::ordered_json ToJsonValue(bool v) { return v; }
inline nlohmann::ordered_json ToJsonValue(const std::vector<std::string>& v) { return v; }
inline nlohmann::ordered_json ToJsonValue(const std::map<std::string, bool>& v) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (auto& [k, b] : v) o[k] = b;
  return o;
}
}  // namespace json_detail

template <JsonRecord T>
nlohmann::ordered_json WriteJsonRecord(const T& record) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  std::apply([&](auto... f) { ((o[std::string(f.name)] = json_detail::ToJsonValue(record.*(f.member))), ...); },
             T::Fields());
  return o;
}
