/*
 * Starts the GETs of a task and turns the first usable answer into a single callback call.
 * RequestErrand records each visit in m_running, and Completed removes it again before it judges
 * the answer through FindVal. State is the switch shared by all visits: once it is set, later
 * answers are dropped. The task must be owned by a shared_ptr before Visit is called, because both
 * Visit and RequestErrand use shared_from_this.
 */
#include "examyear/net/RequestTask.h"

#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "examyear/net/WebRequestDirector.h"

namespace {

constexpr size_t kLogBytes = 512;
// Deeper answers are refused before parsing: nothing the game asks for is
// nested, and the value's text is written recursively.
constexpr int kMaxDepth = 64;

// True when the brackets of text nest at most kMaxDepth deep (strings
// skipped). Linear; an unbalanced text is left to the parser.
bool NestingWithin(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped too, so an escaped quote does not end the
      // string and brackets behind it stay uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // 64 open levels pass; the 65th is refused.
      if (++depth > kMaxDepth) return false;
    } else if (c == '}' || c == ']') {
      // A stray closer can take depth below zero and let later openers through, but the parser
      // fails at that closer and never descends into them.
      --depth;
    }
  }
  return true;
}

// The JSON value of text, or a discarded value when it is none (or too deep).
nlohmann::json Parse(std::string_view text) {
  if (!NestingWithin(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, which
  // FindVal tests for.
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

// Strings and booleans are handled before dump, which would keep the quotes around a string and
// write true in lower case.
std::string ValueText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  return v.dump();  // numbers in decimal (integers whole), objects and arrays compact
}

}  // namespace

// Going through the director puts the task in its list and applies its time-out and size limits.
RequestTask& RequestTask::Visit(std::string_view key, std::string_view url) {
  WebRequestDirector::Visit(shared_from_this(), key, url);
  return *this;
}

void RequestTask::RequestErrand(const std::string& key, const std::string& url, const engine::HttpGetOptions& options) {
  // The completion keeps the task alive; its id is known only after Get.
  auto self = shared_from_this();
  // The lambda copies the pointer, not the number, so it sees the id written once Get returns.
  // This relies on the completion never running inside Get: it would erase id 0, and the real id
  // would then stay in m_running.
  auto id = std::make_shared<engine::HttpRequestId>(0);
  *id = engine::HttpClient::s().Get(url, options, [self, id, key, url](const engine::HttpResponse& r) {
    self->Completed(*id, key, url, r);
  });
  m_running.push_back(*id);
}

void RequestTask::CancelVisits() {
  for (engine::HttpRequestId id : m_running) engine::HttpClient::s().Cancel(id);
  m_running.clear();
}

void RequestTask::Completed(engine::HttpRequestId id, const std::string& key, const std::string& url,
                            const engine::HttpResponse& r) {
  // This precedes every early return, so failed and late visits leave the list too; the director
  // drops a task once none are running.
  std::erase(m_running, id);
  if (State) return;
  if (!r.ok || r.status < 200 || r.status > 299) {
    // The client's own text is preferred; a 404 without one is logged as "HTTP status 404".
    std::string error = !r.error.empty() ? r.error : "HTTP status " + std::to_string(r.status);
    engine::Log::Error("[RequestTask.RequestErrand] " + Name + " " + LogExcerpt(url) + ": " + LogExcerpt(error));
    return;
  }
  engine::Log::Info("[RequestTask.RequestErrand]= " + LogExcerpt(r.body));
  // An empty key takes the whole body; an empty body is no answer.
  std::string found;
  bool usable = key.empty() ? !r.body.empty() : FindVal(key, r.body, found);
  if (!usable) {
    engine::Log::Error("[RequestTask.RequestErrand] Invalid data for KEY= " + key);
    return;
  }
  if (key.empty()) found = r.body;
  // Set before the callback, so it already holds if the callback throws, and also when there is no
  // callback.
  State = true;
  if (!SuccessCallback) return;
  try {
    SuccessCallback(found);
  } catch (const std::exception& e) {
    engine::Log::Error("[RequestTask.RequestErrand] the callback of " + Name + " failed: " + e.what());
  }
}

bool RequestTask::FindVal(std::string_view key, std::string_view content, std::string& found) {
  found.clear();
  nlohmann::json root = Parse(content);
  if (root.is_discarded()) {
    // An answer such as cb({"t":5}); fails as a whole, but its braced part {"t":5} parses. Text
    // refused for its depth also comes here and is measured again.
    std::optional<std::string_view> braced = BracedPart(content);
    if (!braced) return false;
    root = Parse(*braced);
    if (root.is_discarded()) return false;
  }
  const nlohmann::json* current = &root;
  if (key.find('/') != std::string_view::npos) {
    // The key "data / t" becomes "data/t" and takes 5 from {"data":{"t":5}}.
    std::string path;
    for (char c : key)
      if (c != ' ') path += c;
    size_t start = 0;
    while (true) {
      size_t slash = path.find('/', start);
      // After a trailing slash start equals path.size(), where substr gives an empty piece rather
      // than throwing.
      std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!current->is_object()) return false;
      auto it = current->find(piece);
      if (it == current->end()) return false;
      current = &*it;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  } else {
    if (!current->is_object()) return false;
    auto it = current->find(std::string(key));
    if (it == current->end()) return false;
    current = &*it;
  }
  if (current->is_null()) return false;
  found = ValueText(*current);
  return true;
}

// In cb({"t":5}); the first "{" is at 3 and the last "}" at 9, giving seven characters. A bare {}
// has q = p + 1 and is passed over.
std::optional<std::string_view> RequestTask::BracedPart(std::string_view content) {
  const char* base = content.data();
  const size_t n = content.size();
  size_t start = 0;
  while (start < n) {
    const void* newline = std::memchr(base + start, '\n', n - start);
    const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - base) : n;
    if (const void* open = std::memchr(base + start, '{', end - start)) {
      const size_t p = static_cast<size_t>(static_cast<const char*>(open) - base);
      if (const void* close = memrchr(base + p, '}', end - p)) {
        const size_t q = static_cast<size_t>(static_cast<const char*>(close) - base);
        if (q >= p + 2) return content.substr(p, q - p + 1);
      }
    }
    // On a last line without a newline, end is n, so start becomes n + 1 and the loop stops.
    start = end + 1;
  }
  return std::nullopt;
}

std::string RequestTask::LogExcerpt(std::string_view body) {
  size_t keep = body.size();
  if (keep > kLogBytes) {
    // body[keep] is the first byte left out. If a three-byte character starts at 511, byte 512 is
    // a continuation, so keep drops to 511 and the lead byte goes too. Three steps suffice, as a
    // UTF-8 sequence has at most three continuation bytes.
    keep = kLogBytes;
    // A UTF-8 sequence cut by the limit goes whole.
    for (int back = 0; back < 3 && keep > 0 && (static_cast<unsigned char>(body[keep]) & 0xC0) == 0x80; ++back) --keep;
  }
  std::string out;
  out.reserve(keep + 32);
  static const char* hex = "0123456789ABCDEF";
  for (size_t i = 0; i < keep; ++i) {
    unsigned char c = static_cast<unsigned char>(body[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // Two hex digits, high half first: byte 0x1B becomes \x1B.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (keep < body.size()) out += "... (" + std::to_string(body.size()) + " bytes)";
  return out;
}
