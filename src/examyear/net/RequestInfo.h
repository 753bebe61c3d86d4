#pragma once
// RequestInfo: one endpoint of a request row and the lookup key that finds
// the value in that endpoint's answer. A plain pair; no behaviour.
#include <string>

struct RequestInfo {
  std::string Key;
  std::string Url;
  RequestInfo(std::string key, std::string url) : Key(std::move(key)), Url(std::move(url)) {}
};
