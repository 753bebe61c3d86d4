/*
 * Builds the result in one pass, copying plain characters, collapsing doubled braces and replacing
 * numbered placeholders. Argument texts are appended without being scanned, so braces inside them
 * come out unchanged.
 */
#include "examyear/util/StringExtension.h"

#include <stdexcept>

namespace {
[[noreturn]] void Malformed(std::string_view text, const std::string& why) {
  throw std::invalid_argument("[StringExtension.Format] " + why + " in \"" + std::string(text) + "\"");
}
}  // namespace

std::string StringExtension::Format(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '}') {
      // Pairs are taken from the left, so "}}}" is one brace followed by a lone one, which throws.
      if (i + 1 < text.size() && text[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      Malformed(text, "a lone '}'");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) Malformed(text, "an unclosed '{'");
    std::string_view inside = text.substr(i + 1, close - i - 1);
    size_t index = 0;
    auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
    // The number must fill the whole placeholder: {}, {x} and {0:2} are refused, while {00} reads
    // as 0.
    if (inside.empty() || ec != std::errc() || end != inside.data() + inside.size())
      Malformed(text, "the placeholder {" + std::string(inside) + "} is not an argument number");
    if (index >= args.size())
      Malformed(text, "{" + std::string(inside) + "} has no argument (" + std::to_string(args.size()) + " given)");
    out += args[index];
    // Moves to the closing brace; the loop's increment then steps past it.
    i = close;
  }
  return out;
}
