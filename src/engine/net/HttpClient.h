#pragma once
// HttpClient: HTTP GET requests with a per-request time-out, transferred in
// the background by libcurl's multi interface and completed in the frame loop.
//
// - Get() starts a request and returns at once with its id. Nothing blocks:
//   the frame loop calls Pump() once per frame, which moves the transfers on
//   and runs the completion callbacks of the finished ones, on the calling
//   thread, in the order they finished.
// - A callback runs exactly once per request, from Pump(), never from Get()
//   or Cancel(); a cancelled request never calls back.
// - Only http:// and https:// addresses are requested (see WebUrl.h); any
//   other address completes, at the next Pump(), with ok == false and the
//   reason in error. Redirects are followed, to http and https only.
//   Server certificates and host names are checked.
// - Callbacks may start and cancel requests; a Pump() from inside a callback
//   does nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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

  // Moves the transfers on without waiting and runs the callbacks of the
  // requests that have finished. Call once per frame.
  void Pump();

  // Requests started and not yet called back or cancelled.
  size_t Pending() const { return m_transfers.size() + m_ready.size(); }

  // Answers longer than this fail with an error instead of filling memory.
  void SetMaxBodyBytes(size_t bytes) { m_maxBodyBytes = bytes; }
  size_t MaxBodyBytes() const { return m_maxBodyBytes; }

 private:
  struct Transfer;
  struct Ready {
    HttpRequestId id;
    HttpCallback done;
    HttpResponse response;
  };
  void Finish(Transfer& transfer, int curlCode);
  bool TransfersDue();
  static size_t WriteBody(char* data, size_t size, size_t count, void* user);

  void* m_multi = nullptr;  // CURLM*
  HttpRequestId m_nextId = 1;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> m_transfers;
  std::deque<Ready> m_ready;
  size_t m_maxBodyBytes = 8u << 20;
  bool m_pumping = false;
};

}  // namespace engine
