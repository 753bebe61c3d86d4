/*
 * Runs GET requests on one worker thread and hands the results to whichever thread calls Pump. Get
 * and Cancel leave work in m_starts and m_cancels; Work takes both lists under m_mutex, drives
 * libcurl without holding it, and Finish puts results in m_done. Pump moves those to m_arrived,
 * and Deliver finds the callback by id, so erasing an entry of m_callbacks silences a request at
 * whatever stage it is. m_callbacks and m_arrived belong to the frame loop's side and m_transfers
 * to the worker, so these have no lock.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/CurlLib.h"
#include "engine/net/WebUrl.h"

namespace engine {

// One running request, owned by m_transfers. libcurl holds its address and that of errorBuffer, so
// it is kept behind a unique_ptr and must outlive its easy handle.
struct HttpClient::Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  std::string body;
  size_t maxBody = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }
// Only called once the library is loaded (a request got past Curl()).
const net_internal::CurlLib& C() { return *net_internal::Curl(); }

// The longest the worker sleeps between looks at its queue; a new request
// or a cancel wakes it at once.
constexpr int kIdlePollMs = 1000;

}  // namespace

size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A body of exactly maxBody bytes is accepted: with a limit of 100 and 60 held, a piece of 40
  // fits and one of 41 fails. tooLarge tells Finish the real cause.
  if (t->body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;  // makes the transfer fail with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// libcurl is loaded and the worker started at the first request.
HttpClient::HttpClient() = default;

// The order matters: m_stop is set before the wake-up so the worker sees it, and the multi handle
// is freed only after the join, when the worker has removed its transfers. Callbacks still waiting
// are dropped without a call.
HttpClient::~HttpClient() {
  if (m_worker.joinable()) {
    m_stop = true;
    C().multi_wakeup(Multi(m_multi));
    m_worker.join();
  }
  if (m_multi) C().multi_cleanup(Multi(m_multi));
}

HttpClient& HttpClient::s() {
  static HttpClient client;
  return client;
}

// [SECTION] The frame loop's side

HttpRequestId HttpClient::Get(std::string_view url, double timeoutSeconds, HttpCallback done) {
  HttpGetOptions options;
  options.timeoutSeconds = timeoutSeconds;
  return Get(url, options, std::move(done));
}

HttpRequestId HttpClient::Get(std::string_view url, const HttpGetOptions& options, HttpCallback done) {
  HttpRequestId id = m_nextId++;
  // Registered before the checks, so a refused request also reports through Pump. The refusals go
  // straight to m_arrived, which needs no lock.
  m_callbacks.emplace(id, std::move(done));
  std::string reason;
  if (!IsWebUrl(url, &reason)) {
    m_arrived.push_back({id, HttpResponse{false, 0, {}, "request refused: " + reason}});
    return id;
  }
  StartWorker();
  if (!m_worker.joinable()) {
    m_arrived.push_back({id, HttpResponse{false, 0, {}, "HTTP client could not be initialised"}});
    return id;
  }
  HttpGetOptions o = options;
  // The client's limit is fixed here: a later SetMaxBodyBytes does not change requests already
  // started.
  if (o.maxBodyBytes == 0) o.maxBodyBytes = m_maxBodyBytes;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_starts.push_back({id, std::string(url), o});
  }
  // One wake-up per frame for all the requests started in it (see Pump).
  m_wakeWorker = true;
  return id;
}

void HttpClient::StartWorker() {
  if (m_worker.joinable()) return;
  const net_internal::CurlLib* curl = net_internal::Curl();
  if (!curl) return;
  // Made before the thread starts, so the worker finds it ready. After that this side only calls
  // multi_wakeup until the worker is joined, as libcurl allows that call from another thread.
  if (!m_multi) m_multi = curl->multi_init();
  if (!m_multi) return;
  m_worker = std::thread([this] { Work(); });
}

bool HttpClient::Cancel(HttpRequestId id) {
  // From here the callback cannot run. A result already on its way is discarded by Deliver, and
  // the worker ignores an id it no longer has.
  if (m_callbacks.erase(id) == 0) return false;
  if (m_worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_cancels.push_back(id);
    }
    C().multi_wakeup(Multi(m_multi));
  }
  return true;
}

void HttpClient::CancelAll() {
  m_callbacks.clear();
  m_arrived.clear();
  if (m_worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_starts.clear();
      m_cancels.clear();
      // m_done is left alone: its results find no callback, and ids are not reused.
      m_cancelAll = true;
    }
    C().multi_wakeup(Multi(m_multi));
  }
}

void HttpClient::Deliver(Finished finished) {
  auto it = m_callbacks.find(finished.id);
  if (it == m_callbacks.end()) return;  // cancelled
  // Taken out of the map before the call, so the callback may start or cancel requests freely;
  // Pending() no longer counts this one, and cancelling its own id returns false.
  HttpCallback done = std::move(it->second);
  m_callbacks.erase(it);
  if (done) done(finished.response);
}

void HttpClient::Pump() {
  // Comes before the m_pumping test, so even a nested Pump wakes the worker.
  if (m_wakeWorker) {
    m_wakeWorker = false;
    C().multi_wakeup(Multi(m_multi));
  }
  if (m_pumping) return;
  m_pumping = true;
  if (m_worker.joinable()) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Finished& f : m_done) m_arrived.push_back(std::move(f));
    m_done.clear();
  }
  // Deliver one at a time from the queue itself, so a callback that cancels
  // another finished request really stops its callback. Requests started by
  // the callbacks wait for the next Pump.
  const HttpRequestId firstNew = m_nextId;
  while (!m_arrived.empty() && m_arrived.front().id < firstNew) {
    Finished f = std::move(m_arrived.front());
    m_arrived.pop_front();
    Deliver(std::move(f));
  }
  m_pumping = false;
}

// [SECTION] The worker

void HttpClient::Begin(Start start) {
  auto t = std::make_unique<Transfer>();
  t->id = start.id;
  t->maxBody = start.options.maxBodyBytes;
  t->easy = C().easy_init();
  if (!t->easy) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done.push_back({start.id, HttpResponse{false, 0, {}, "HTTP client could not start the request"}});
    return;
  }
  const HttpGetOptions& o = start.options;
  CURL* e = t->easy;
  C().easy_setopt(e, CURLOPT_URL, start.url.c_str());  // copied by libcurl
  // easy_setopt is variadic and reads numeric options as long, hence the L suffixes and casts.
  C().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  C().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  C().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  C().easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
  // Negative values become 0, because libcurl takes -1 as no limit.
  C().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects > 0 ? o.maxRedirects : 0));
  C().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  C().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for time-outs, which would not suit a process with several
  // threads.
  C().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  if (o.timeoutSeconds > 0) {
    // 1.5 seconds gives 1500 ms. The cap keeps the value within a 32-bit long, and anything that
    // truncates to 0, such as 0.0004 seconds, becomes 1, since 0 would mean no time-out.
    long ms = o.timeoutSeconds * 1000.0 >= 2e9 ? 2000000000L : static_cast<long>(o.timeoutSeconds * 1000.0);
    C().easy_setopt(e, CURLOPT_TIMEOUT_MS, ms < 1 ? 1L : ms);
  }
  C().easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  C().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  C().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  C().easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (C().multi_add_handle(Multi(m_multi), e) != CURLM_OK) {
    C().easy_cleanup(e);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done.push_back({start.id, HttpResponse{false, 0, {}, "HTTP client could not start the request"}});
    return;
  }
  m_transfers.emplace(start.id, std::move(t));
}

void HttpClient::Finish(Transfer& t, int curlCode) {
  HttpResponse r;
  long status = 0;
  C().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  r.body = std::move(t.body);
  // Tested first, since the code is then just a write error. An HTTP error status is a completed
  // transfer to libcurl, so it needs its own test; a 302 that was not followed counts as ok.
  if (t.tooLarge) {
    r.error = "answer larger than " + std::to_string(t.maxBody) + " bytes";
  } else if (curlCode != CURLE_OK) {
    r.error = t.errorBuffer[0] ? t.errorBuffer : C().easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (status >= 400) {
    r.error = "HTTP error " + std::to_string(status);
  } else {
    r.ok = true;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_done.push_back({t.id, std::move(r)});
}

void HttpClient::Work() {
  // libcurl wants a handle out of the multi before its cleanup, and the Transfer it points into is
  // freed last. Returns the next iterator, so loops can go on.
  auto drop = [this](std::map<HttpRequestId, std::unique_ptr<Transfer>>::iterator it) {
    C().multi_remove_handle(Multi(m_multi), it->second->easy);
    C().easy_cleanup(it->second->easy);
    return m_transfers.erase(it);
  };
  while (!m_stop) {
    std::vector<Start> starts;
    std::vector<HttpRequestId> cancels;
    bool cancelAll = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      starts.swap(m_starts);
      cancels.swap(m_cancels);
      cancelAll = m_cancelAll;
      m_cancelAll = false;
    }
    // Before the starts: a request made after CancelAll may be in the same round and must survive.
    if (cancelAll)
      for (auto it = m_transfers.begin(); it != m_transfers.end();) it = drop(it);
    for (Start& s : starts) Begin(std::move(s));
    // Cancels after starts: a request cancelled right after its Get is
    // started and dropped in the same round.
    for (HttpRequestId id : cancels)
      if (auto it = m_transfers.find(id); it != m_transfers.end()) drop(it);

    if (!m_transfers.empty()) {
      int running = 0;
      C().multi_perform(Multi(m_multi), &running);
      int left = 0;
      while (CURLMsg* msg = C().multi_info_read(Multi(m_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        C().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Copied now, because msg is no longer valid once drop removes the handle.
        CURLcode code = msg->data.result;
        if (!t) {
          C().multi_remove_handle(Multi(m_multi), msg->easy_handle);
          C().easy_cleanup(msg->easy_handle);
          continue;
        }
        Finish(*t, code);
        drop(m_transfers.find(t->id));
      }
    }
    // Sleeps until a socket is ready, one of libcurl's timers is due, or the
    // frame loop's side wakes it.
    C().multi_poll(Multi(m_multi), nullptr, 0, kIdlePollMs, nullptr);
  }
  // Transfers cut short by the stop leave no result; their handles must be gone before the
  // destructor frees the multi.
  for (auto it = m_transfers.begin(); it != m_transfers.end();) it = drop(it);
}

}  // namespace engine
