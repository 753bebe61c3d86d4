#pragma once
// StringExtension::Format: composite formatting. "{0}", "{1}", ... are
// replaced by the texts of the arguments; "{{" and "}}" stand for single
// braces. Integers are written in plain decimal, floating-point numbers in
// their shortest form ("0.5", "3"), bools as True / False.
//
// A placeholder without a matching argument, or a lone brace, is a content
// error: std::invalid_argument naming the format text.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

class StringExtension {
 public:
  static std::string Format(std::string_view text, const std::vector<std::string>& args);

  template <class... Args>
    requires(sizeof...(Args) >= 1)
  static std::string Format(std::string_view text, const Args&... args) {
    return Format(text, std::vector<std::string>{ToText(args)...});
  }

  static std::string ToText(std::string_view s) { return std::string(s); }
  static std::string ToText(const std::string& s) { return s; }
  static std::string ToText(const char* s) { return s ? s : ""; }
  static std::string ToText(char c) { return std::string(1, c); }
  static std::string ToText(bool b) { return b ? "True" : "False"; }
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  static std::string ToText(T v) {
    return std::to_string(v);
  }
  template <std::floating_point T>
  static std::string ToText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }
};
