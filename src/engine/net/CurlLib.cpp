/*
 * Fills a table of libcurl functions by name from the first library that can be opened,
 * initialises libcurl, and hands out the same table from then on.
 */
#include "engine/net/CurlLib.h"

#include "engine/log/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine::net_internal {

const CurlLib* Curl() {
  // The initialiser of a local static runs once, even with several threads calling. A failure is
  // kept as well: later calls return nullptr without another try.
  static const CurlLib* lib = []() -> const CurlLib* {
    SharedLibrary so({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}, "[HttpClient]", "libcurl");
    if (!so.IsOpen()) return nullptr;
    // Static, because the pointer returned outlives this lambda.
    static CurlLib c;
    auto get = [&](auto& fn, const char* name) { so.Get(fn, name); };
    get(c.easy_init, "curl_easy_init");
    get(c.easy_setopt, "curl_easy_setopt");
    get(c.easy_getinfo, "curl_easy_getinfo");
    get(c.easy_cleanup, "curl_easy_cleanup");
    get(c.easy_strerror, "curl_easy_strerror");
    get(c.multi_init, "curl_multi_init");
    get(c.multi_cleanup, "curl_multi_cleanup");
    get(c.multi_add_handle, "curl_multi_add_handle");
    get(c.multi_remove_handle, "curl_multi_remove_handle");
    get(c.multi_perform, "curl_multi_perform");
    get(c.multi_poll, "curl_multi_poll");
    get(c.multi_wakeup, "curl_multi_wakeup");
    get(c.multi_info_read, "curl_multi_info_read");
    get(c.url, "curl_url");
    get(c.url_set, "curl_url_set");
    get(c.url_get, "curl_url_get");
    get(c.url_cleanup, "curl_url_cleanup");
    get(c.url_strerror, "curl_url_strerror");
    get(c.free, "curl_free");
    // Needed only here, so it stays out of the table.
    decltype(&::curl_global_init) globalInit = nullptr;
    get(globalInit, "curl_global_init");
    // One check covers all the lookups, before the first call through any of the pointers.
    if (!so.Complete()) return nullptr;
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Warning("[HttpClient] libcurl did not initialise");
      return nullptr;
    }
    return &c;  // stays loaded for the process
  }();
  return lib;
}

}  // namespace engine::net_internal
