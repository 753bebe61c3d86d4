#include "engine/net/HttpClient.h"

#include <vector>

#include "engine/net/CurlLib.h"
#include "engine/net/WebUrl.h"

namespace engine {

struct HttpClient::Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  HttpCallback done;
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }
// Only called where a transfer exists, so the library is loaded.
const net_internal::CurlLib& C() { return *net_internal::Curl(); }

}  // namespace

size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;  // makes the transfer fail with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// libcurl is loaded and the multi handle made at the first request.
HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  CancelAll();
  if (m_multi) C().multi_cleanup(Multi(m_multi));
}

HttpClient& HttpClient::s() {
  static HttpClient client;
  return client;
}

HttpRequestId HttpClient::Get(std::string_view url, double timeoutSeconds, HttpCallback done) {
  HttpGetOptions options;
  options.timeoutSeconds = timeoutSeconds;
  return Get(url, options, std::move(done));
}

HttpRequestId HttpClient::Get(std::string_view url, const HttpGetOptions& options, HttpCallback done) {
  const double timeoutSeconds = options.timeoutSeconds;
  HttpRequestId id = m_nextId++;
  std::string reason;
  if (!IsWebUrl(url, &reason)) {
    m_ready.push_back({id, std::move(done), HttpResponse{false, 0, {}, "request refused: " + reason}});
    return id;
  }

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->done = std::move(done);
  t->maxBody = options.maxBodyBytes > 0 ? options.maxBodyBytes : m_maxBodyBytes;
  const net_internal::CurlLib* curl = net_internal::Curl();
  if (curl && !m_multi) m_multi = curl->multi_init();
  t->easy = curl && m_multi ? curl->easy_init() : nullptr;
  if (!t->easy) {
    m_ready.push_back({id, std::move(t->done), HttpResponse{false, 0, {}, "HTTP client could not be initialised"}});
    return id;
  }
  std::string urlText(url);
  CURL* e = t->easy;
  C().easy_setopt(e, CURLOPT_URL, urlText.c_str());
  C().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  C().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  C().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  C().easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  C().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects > 0 ? options.maxRedirects : 0));
  C().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  C().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  C().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  if (timeoutSeconds > 0) {
    long ms = timeoutSeconds * 1000.0 >= 2e9 ? 2000000000L : static_cast<long>(timeoutSeconds * 1000.0);
    C().easy_setopt(e, CURLOPT_TIMEOUT_MS, ms < 1 ? 1L : ms);
  }
  C().easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  C().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  C().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  C().easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (C().multi_add_handle(Multi(m_multi), e) != CURLM_OK) {
    C().easy_cleanup(e);
    m_ready.push_back({id, std::move(t->done), HttpResponse{false, 0, {}, "HTTP client could not start the request"}});
    return id;
  }
  m_transfers.emplace(id, std::move(t));
  return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  if (auto it = m_transfers.find(id); it != m_transfers.end()) {
    C().multi_remove_handle(Multi(m_multi), it->second->easy);
    C().easy_cleanup(it->second->easy);
    m_transfers.erase(it);
    return true;
  }
  for (auto it = m_ready.begin(); it != m_ready.end(); ++it)
    if (it->id == id) {
      m_ready.erase(it);
      return true;
    }
  return false;
}

void HttpClient::CancelAll() {
  for (auto& [id, t] : m_transfers) {
    C().multi_remove_handle(Multi(m_multi), t->easy);
    C().easy_cleanup(t->easy);
  }
  m_transfers.clear();
  m_ready.clear();
}

void HttpClient::Finish(Transfer& t, int curlCode) {
  HttpResponse r;
  long status = 0;
  C().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  r.body = std::move(t.body);
  if (t.tooLarge) {
    r.error = "answer larger than " + std::to_string(t.maxBody) + " bytes";
  } else if (curlCode != CURLE_OK) {
    r.error = t.errorBuffer[0] ? t.errorBuffer : C().easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (status >= 400) {
    r.error = "HTTP error " + std::to_string(status);
  } else {
    r.ok = true;
  }
  m_ready.push_back({t.id, std::move(t.done), std::move(r)});
}

// While every transfer waits on its socket and none of libcurl's timers is
// due, there is nothing to move on: one poll of the sockets, not a step of
// each transfer (a title waiting on mirrors that never answer pays little).
bool HttpClient::TransfersDue() {
  int ready = 0;
  long dueMs = 0;
  if (C().multi_wait(Multi(m_multi), nullptr, 0, 0, &ready) != CURLM_OK || ready > 0) return true;
  if (C().multi_timeout(Multi(m_multi), &dueMs) != CURLM_OK) return true;
  return dueMs == 0;
}

void HttpClient::Pump() {
  if (m_pumping) return;
  m_pumping = true;
  if (m_multi && !m_transfers.empty() && TransfersDue()) {
    int running = 0;
    C().multi_perform(Multi(m_multi), &running);
    int left = 0;
    while (CURLMsg* msg = C().multi_info_read(Multi(m_multi), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      C().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      CURLcode code = msg->data.result;
      C().multi_remove_handle(Multi(m_multi), msg->easy_handle);
      if (!t) {
        C().easy_cleanup(msg->easy_handle);
        continue;
      }
      Finish(*t, code);
      C().easy_cleanup(t->easy);
      m_transfers.erase(t->id);
    }
  }
  // Deliver one at a time from the queue itself, so a callback that cancels
  // another finished request really stops its callback. Requests started by
  // the callbacks wait for the next Pump.
  const HttpRequestId firstNew = m_nextId;
  while (!m_ready.empty() && m_ready.front().id < firstNew) {
    Ready r = std::move(m_ready.front());
    m_ready.pop_front();
    if (r.done) r.done(r.response);
  }
  m_pumping = false;
}

}  // namespace engine
