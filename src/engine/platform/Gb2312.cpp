// GB2312 (EUC-CN) to UTF-8 through iconv.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/Platform.h"

namespace engine::Platform {

std::optional<std::string> DecodeGB2312(std::string_view bytes, std::string* error) {
  iconv_t cd = iconv_open("UTF-8", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (error) *error = std::string("GB2312 decoder unavailable: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::string out;
  // A GB2312 character is at most two bytes and becomes at most three in UTF-8.
  out.resize(bytes.size() * 2 + 4);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  std::optional<std::string> result;
  while (true) {
    // Empty input passes a null source, which iconv takes as a request to reset its state; it
    // returns 0, so the result is an empty string, not nullopt.
    size_t rc = iconv(cd, inLeft ? &in : nullptr, &inLeft, &dst, &outLeft);
    if (rc != static_cast<size_t>(-1)) {
      if (inLeft == 0) {
        out.resize(out.size() - outLeft);
        result = std::move(out);
        break;
      }
      continue;
    }
    // iconv moves inLeft only past what it has converted, so with 10 bytes given and 3 left the
    // trouble starts at byte 7.
    size_t offset = bytes.size() - inLeft;
    if (errno == E2BIG) {
      // Growing may move the buffer, so dst is rebuilt from the count of bytes written; the input
      // position stays and conversion resumes there.
      size_t used = out.size() - outLeft;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    if (error) {
      if (errno == EINVAL)
        *error = "incomplete GB2312 character at the end of the input (byte " + std::to_string(offset) + ")";
      else
        *error = "invalid GB2312 byte sequence at byte " + std::to_string(offset);
    }
    break;
  }
  iconv_close(cd);
  return result;
}

}  // namespace engine::Platform
