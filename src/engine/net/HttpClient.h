#pragma once
// HttpClient: HTTP GET requests with a per-request time-out, transferred by
// libcurl's multi interface on a worker thread of the client and completed
// in the frame loop.
//
// - Get() starts a request and returns at once with its id. Nothing blocks
//   the caller's thread: name resolution, connecting, the TLS set-up (the
//   first one loads the system's certificate store) and the transfer all
//   run on the worker, which the next Pump() wakes once for every request
//   started before it (or its own poll within a second). The frame loop calls Pump() once per frame, which
//   runs the completion callbacks of the requests that have finished, on
//   the calling thread, in the order they finished.
// - A callback runs exactly once per request, from Pump(), never from Get()
//   or Cancel(); a cancelled request never calls back.
// - Only http:// and https:// addresses are requested (see WebUrl.h); any
//   other address completes, at the next Pump(), with ok == false and the
//   reason in error. Redirects are followed, to http and https only.
//   Server certificates and host names are checked.
// - Callbacks may start and cancel requests; a Pump() from inside a callback
//   does nothing.
// - Get, Cancel, Pump and the rest are for one thread (the frame loop's);
//   the worker starts with the first request and stops with the client.
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse {
  bool ok = false;    // the transfer completed and the status is below 400
  long status = 0;    // the HTTP status code; 0 when no answer arrived
  std::string body;   // the answer body (also kept for error statuses)
  std::string error;  // the client's error text when !ok, empty otherwise
};

// How one GET may run. Defaults: no time limit, the client's body limit,
// at most 5 redirects.
struct HttpGetOptions {
  double timeoutSeconds = 0;  // the whole request: resolve, connect, transfer; <= 0: no limit
  size_t maxBodyBytes = 0;    // 0: the client's limit (MaxBodyBytes())
  int maxRedirects = 5;       // followed, to http and https only; 0: none followed
};

using HttpRequestId = uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client the application's frame loop pumps.
  static HttpClient& s();

  // Starts a GET of url that gives up after timeoutSeconds (<= 0: no limit).
  // Returns the request's id (never 0).
  HttpRequestId Get(std::string_view url, double timeoutSeconds, HttpCallback done);
  HttpRequestId Get(std::string_view url, const HttpGetOptions& options, HttpCallback done);
  // Drops a request that has not called back yet; its callback never runs.
  // False when the id is unknown or has already called back.
  bool Cancel(HttpRequestId id);
  void CancelAll();

  // Runs the callbacks of the requests that have finished, without waiting.
  // Call once per frame.
  void Pump();

  // Requests started and not yet called back or cancelled.
  size_t Pending() const { return m_callbacks.size(); }

  // Answers longer than this fail with an error instead of filling memory.
  void SetMaxBodyBytes(size_t bytes) { m_maxBodyBytes = bytes; }
  size_t MaxBodyBytes() const { return m_maxBodyBytes; }

 private:
  struct Transfer;
  struct Finished {
    HttpRequestId id;
    HttpResponse response;
  };
  // [SECTION] The frame loop's side
  void StartWorker();
  void Deliver(Finished finished);
  std::map<HttpRequestId, HttpCallback> m_callbacks;  // requests not yet called back
  std::deque<Finished> m_arrived;                      // finished, in order, not yet delivered
  HttpRequestId m_nextId = 1;
  size_t m_maxBodyBytes = 8u << 20;
  bool m_pumping = false;
  bool m_wakeWorker = false;  // requests started since the worker was last woken

  // [SECTION] Shared with the worker (m_mutex)
  struct Start {
    HttpRequestId id;
    std::string url;
    HttpGetOptions options;
  };
  std::mutex m_mutex;
  std::vector<Start> m_starts;
  std::vector<HttpRequestId> m_cancels;
  bool m_cancelAll = false;
  std::vector<Finished> m_done;
  std::atomic<bool> m_stop{false};

  // [SECTION] The worker's own
  void Work();
  void Begin(Start start);
  void Finish(Transfer& transfer, int curlCode);
  static size_t WriteBody(char* data, size_t size, size_t count, void* user);
  void* m_multi = nullptr;  // CURLM*, made and used by the worker only
  std::map<HttpRequestId, std::unique_ptr<Transfer>> m_transfers;
  std::thread m_worker;
};

}  // namespace engine
