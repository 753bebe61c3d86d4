#pragma once
// Web addresses that the engine is willing to hand to the HTTP client or to
// the system browser: absolute http:// or https:// URLs with a host and no
// whitespace or control characters. Anything else is refused before it can
// reach a transfer or a child process, so the input cannot change what is
// done with it (another scheme, an option for a program, a second line).
#include <string>
#include <string_view>

namespace engine {

// True when url is an acceptable web address. On refusal, *error (when
// given) says why, naming the address.
bool IsWebUrl(std::string_view url, std::string* error = nullptr);

}  // namespace engine
