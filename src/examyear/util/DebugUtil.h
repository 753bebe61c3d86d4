#pragma once
// DebugUtil::PrintIEnumerable: one information line listing a collection:
// "---- [<name>] of <<element type>>:\n" and the elements' texts joined by
// ",\n". Elements are written with StringExtension's rules, or their
// ToString() when they have one.
#include <string>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"
#include "examyear/util/StringExtension.h"

namespace DebugUtilDetail {
template <class T>
std::string ElementText(const T& v) {
  if constexpr (requires { v.ToString(); })
    return std::string(v.ToString());
  else
    return StringExtension::ToText(v);
}
// Element type names as the log shows them; game types give their own.
template <class T>
std::string TypeName() {
  if constexpr (requires { T::TypeName(); })
    return std::string(T::TypeName());
  else if constexpr (std::is_same_v<T, int>) return "int";
  else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) return "int64";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, char>) return "char";
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) return "string";
  else return "object";
}
}  // namespace DebugUtilDetail

class DebugUtil {
 public:
  template <class Range>
  static std::string DescribeIEnumerable(const Range& list, std::string_view name) {
    using T = std::decay_t<decltype(*std::begin(list))>;
    std::string joined;
    bool first = true;
    for (const auto& item : list) {
      if (!first) joined += ",\n";
      joined += DebugUtilDetail::ElementText(item);
      first = false;
    }
    return StringExtension::Format("---- [{0}] of <{1}>:\n{2}", std::string(name), DebugUtilDetail::TypeName<T>(), joined);
  }
  template <class Range>
  static void PrintIEnumerable(const Range& list, std::string_view name) {
    engine::Log::Info(DescribeIEnumerable(list, name));
  }
};
