#pragma once
// StringUtil: the numbered keys of the data tables (a prefix and a number
// padded to four digits, "Tnode_0049") and text cutting.
#include <string>
#include <string_view>

class StringUtil {
 public:
  // The decimal text of num, zeros in front up to four characters (in front
  // of the minus sign too: -5 gives "00-5"); longer texts are kept whole.
  static std::string Pad4(int num);
  // suffix (the key prefix, written first) followed by Pad4(num).
  static std::string Pad4(std::string_view suffix, int num);
  // The part of text before the first occurrence of token. A token that does
  // not occur is an error (std::invalid_argument naming both).
  static std::string CutBefore(std::string_view text, std::string_view token);
};
