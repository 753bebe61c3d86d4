/*
 * Builds zero-padded keys and cuts text before a token.
 */
#include "examyear/util/StringUtil.h"

#include <stdexcept>

std::string StringUtil::Pad4(int num) {
  std::string digits = std::to_string(num);
  // The size is tested first because 4 - size is unsigned and would wrap for longer texts; 49
  // becomes "0049".
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

std::string StringUtil::Pad4(std::string_view suffix, int num) { return std::string(suffix) + Pad4(num); }

std::string StringUtil::CutBefore(std::string_view text, std::string_view token) {
  size_t at = text.find(token);
  if (at == std::string_view::npos)
    throw std::invalid_argument("[StringUtil.CutBefore] \"" + std::string(token) + "\" does not occur in \"" +
                                std::string(text) + "\"");
  // An empty token is found at 0, giving an empty result.
  return std::string(text.substr(0, at));
}
