#pragma once
// MD5 helpers on text (the UTF-8 bytes). Not used on the save path.
#include <cstdint>
#include <string>
#include <string_view>

class EncryptionManager {
 public:
  // 32 lower-case hexadecimal digits.
  static std::string GetMD5Hash(std::string_view input);
  // Compares with GetMD5Hash(input), ignoring case.
  static bool VerifyMD5Hash(std::string_view input, std::string_view hash);
  // The digest's last four bytes, most significant first, as a signed value.
  static int32_t GetSyncrand32(std::string_view timestamp);
};
