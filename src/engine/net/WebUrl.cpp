#include "engine/net/WebUrl.h"

#include "engine/net/CurlLib.h"

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool Refuse(std::string* error, std::string_view why, std::string_view url) {
  if (error) *error = std::string(why) + ": \"" + std::string(url) + "\"";
  return false;
}

}  // namespace

bool IsWebUrl(std::string_view url, std::string* error) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
    return Refuse(error, "only http:// and https:// addresses are accepted", url);
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return Refuse(error, "address contains whitespace or a control character", url);

  // The authority comes straight after "//": the parser would read
  // "http:///x" as host "x", so an empty authority is refused here.
  std::string_view rest = url.substr(url.find("//") + 2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty() || authority.front() == ':') return Refuse(error, "address has no host", url);

  // Let the client's own parser confirm there is a host, so that what we
  // accept is exactly what it will request.
  const net_internal::CurlLib* curl = net_internal::Curl();
  if (!curl) return Refuse(error, "no address parser (libcurl is missing)", url);
  CURLU* parsed = curl->url();
  if (!parsed) return Refuse(error, "out of memory while checking address", url);
  std::string copy(url);
  CURLUcode rc = curl->url_set(parsed, CURLUPART_URL, copy.c_str(), 0);
  char* host = nullptr;
  bool hasHost = rc == CURLUE_OK && curl->url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
  curl->free(host);
  curl->url_cleanup(parsed);
  if (rc != CURLUE_OK) return Refuse(error, std::string("malformed address (") + curl->url_strerror(rc) + ")", url);
  if (!hasHost) return Refuse(error, "address has no host", url);
  return true;
}

}  // namespace engine
