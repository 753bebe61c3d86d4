#pragma once
// The libcurl entry points the engine uses, from the library loaded at run
// time on the first request or address check: the program does not link
// it, so starting up does not pay for loading it and the TLS and protocol
// libraries behind it. The first call also runs curl_global_init. nullptr
// when it cannot be loaded.
#include <curl/curl.h>

namespace engine::net_internal {

struct CurlLib {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_strerror) url_strerror;
  decltype(&::curl_free) free;
};

// Loads the library on the first call (thread-safe); logs once why when it
// cannot.
const CurlLib* Curl();

}  // namespace engine::net_internal
