#include "engine/net/CurlLib.h"

#include <SDL.h>

#include <string>

#include "engine/log/Log.h"

namespace engine::net_internal {

const CurlLib* Curl() {
  static const CurlLib* lib = []() -> const CurlLib* {
    void* so = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
      if ((so = SDL_LoadObject(name))) break;
    if (!so) {
      Log::Warning(std::string("[HttpClient] cannot load libcurl: ") + SDL_GetError());
      return nullptr;
    }
    static CurlLib c;
    bool ok = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(so, name));
      ok = ok && fn;
    };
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
    get(c.multi_info_read, "curl_multi_info_read");
    get(c.url, "curl_url");
    get(c.url_set, "curl_url_set");
    get(c.url_get, "curl_url_get");
    get(c.url_cleanup, "curl_url_cleanup");
    get(c.url_strerror, "curl_url_strerror");
    get(c.free, "curl_free");
    decltype(&::curl_global_init) globalInit = nullptr;
    get(globalInit, "curl_global_init");
    if (!ok) {
      Log::Warning(std::string("[HttpClient] libcurl lacks an entry point: ") + SDL_GetError());
      SDL_UnloadObject(so);
      return nullptr;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Warning("[HttpClient] libcurl did not initialise");
      return nullptr;
    }
    return &c;  // stays loaded for the process
  }();
  return lib;
}

}  // namespace engine::net_internal
