#pragma once
// Mapping between JSON objects and record types by field name.
//
// A record type lists its fields once, in declaration order:
//   static constexpr auto Fields() {
//     return std::make_tuple(JsonField("file", &Audio_BGM::file), ...);
//   }
// JsonMapper reads records through these lists (JsonFieldSlots): members
// match fields by exact (case-sensitive) name, members that match no field
// are ignored and omitted fields keep their defaults; JsonMapper.h has the
// rules. WriteJsonRecord writes a record as the object of its fields.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "examyear/data/DataText.h"
#include "examyear/data/OrderedMap.h"
#include "examyear/data/TextEquals.h"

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

// Index of the field called `name`, or -1.
template <JsonRecord T>
int JsonFieldIndex(std::string_view name) {
  const auto& names = JsonFieldNames<T>();
  for (size_t i = 0; i < names.size(); ++i)
    if (TextEquals(names[i], name)) return static_cast<int>(i);
  return -1;
}
// The same at compile time.
template <JsonRecord T>
constexpr int JsonFieldIndexOf(std::string_view name) {
  const auto& names = JsonFieldNames<T>();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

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
inline constexpr auto kSlots = MakeSlots<T>(std::make_index_sequence<JsonFieldCount<T>()>());
// No field name needs an escape (no quote, backslash or control character).
template <JsonRecord T>
constexpr bool PlainNames() {
  for (std::string_view name : kFieldNames<T>)
    for (char c : name)
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}
}  // namespace json_detail
// The fields of a record type, in declaration order, for JsonMapper.
template <JsonRecord T>
constexpr std::span<const JsonFieldSlot> JsonFieldSlots() {
  static_assert(JsonFieldCount<T>() <= 64, "the presence mask has 64 bits");
  static_assert(json_detail::PlainNames<T>(), "field names are compared as the text spells them");
  return json_detail::kSlots<T>;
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
