/*
 * Drives HttpClient against a small server on the loopback interface, so the tests need no outside
 * network. A test queues requests with Get and then pumps the client in a loop; answers and
 * failures alike reach its lambdas from Pump, not from Get. On the other side an accept thread
 * hands each connection to a worker thread, which reads the request, picks an answer by path and
 * closes the socket. The server's threads share a stop flag and a connection count with the test,
 * both atomic. The tests cover status codes, timeouts, cancelling, refused addresses, redirects
 * and the body limit.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/WebUrl.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A tiny HTTP/1.0 server on 127.0.0.1 (an ephemeral port), one thread per
// connection. Paths: /ok (200 "hello"), /missing (404 "nope"), /slow (holds
// the answer until the server stops), /redirect-file (302 to a file: URL).
class LoopbackServer {
 public:
  // The accept thread starts last, once the socket listens and the port is known. A client may
  // connect as soon as the constructor returns, since the kernel queues connections until they are
  // accepted.
  LoopbackServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0)
      throw std::runtime_error("loopback server could not listen");
    socklen_t len = sizeof addr;
    // Binding to port 0 let the kernel pick a free port, so the real number has to be read back.
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { AcceptLoop(); });
  }
  // The order matters: the accept thread is joined first, so that m_workers can no longer grow
  // while it is walked, and the listening socket is closed only when nothing polls it any more.
  ~LoopbackServer() {
    m_stop = true;
    m_acceptor.join();
    for (auto& t : m_workers) t.join();
    close(m_listen);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  int Connections() const { return m_connections; }

 private:
  void AcceptLoop() {
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      // The 10 ms limit lets the loop look at m_stop again even when nobody connects; without it
      // the destructor's join could wait forever.
      if (poll(&p, 1, 10) <= 0) continue;
      int fd = accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      ++m_connections;
      // Only the accept thread touches m_workers until the destructor has joined it, so the vector
      // needs no lock.
      m_workers.emplace_back([this, fd] { Serve(fd); });
    }
  }
  void Serve(int fd) {
    std::string request;
    char buf[1024];
    // A request may arrive in several pieces, so reading goes on until the blank line that ends
    // the headers, or until the client closes or the server stops.
    while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // A client that gave up (a cancelled request) may close before it sends
    // a request line: nothing to answer.
    if (request.size() < 4) {
      close(fd);
      return;
    }
    // Skips the four characters of "GET " and takes everything up to the next space: in "GET /ok
    // HTTP/1.1" that space is at 7, so three characters, "/ok", are kept.
    std::string path = request.substr(4, request.find(' ', 4) - 4);
    std::string answer;
    if (path == "/ok") {
      answer = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    } else if (path == "/missing") {
      answer = "HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\nnope";
    } else if (path == "/redirect-file") {
      answer = "HTTP/1.0 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n";
    } else if (path == "/slow") {
      while (!m_stop) std::this_thread::sleep_for(5ms);
      // Reached only once the server is being destroyed; by then the test's request has timed out
      // or been cancelled.
      answer = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nlate";
    } else {
      answer = "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
    }
    (void)!write(fd, answer.data(), answer.size());
    close(fd);
  }

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  std::thread m_acceptor;
  std::vector<std::thread> m_workers;
};

// Pumps like a frame loop until done() holds or a few seconds have passed.
bool PumpUntil(HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Callbacks run inside Pump, so the condition is checked right after it.
    client.Pump();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  // One last look, since a condition that depends on the server's threads may have come true
  // during the final sleep.
  return done();
}

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps a proxy named in the environment from taking the loopback requests. Both spellings are
    // set because either may be the one that is read.
    setenv("NO_PROXY", "127.0.0.1", 1);
    setenv("no_proxy", "127.0.0.1", 1);
  }
  // Members are destroyed in reverse order, so the client goes first, while the server it may
  // still be connected to is alive.
  LoopbackServer server;
  HttpClient client;
};

}  // namespace

TEST_F(Http, SuccessAndErrorStatusCompleteFromPump) {
  std::optional<HttpResponse> ok, missing, chained;
  client.Get(server.Url("/ok"), 5, [&](const HttpResponse& r) {
    ok = r;
    // A callback may start the next request.
    client.Get(server.Url("/ok"), 5, [&](const HttpResponse& r2) { chained = r2; });
  });
  client.Get(server.Url("/missing"), 5, [&](const HttpResponse& r) { missing = r; });
  // Nothing has been pumped yet, so neither request can have finished and the chained one does not
  // exist.
  EXPECT_EQ(client.Pending(), 2u);
  ASSERT_TRUE(PumpUntil(client, [&] { return ok && missing && chained; }));

  EXPECT_TRUE(ok->ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "hello");
  EXPECT_EQ(ok->error, "");
  EXPECT_TRUE(chained->ok);

  // An error status is a failure, yet its status and body are kept, unlike a timeout, which leaves
  // the status at 0.
  EXPECT_FALSE(missing->ok);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "nope");
  EXPECT_NE(missing->error.find("404"), std::string::npos);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(Http, TimeOutFailsWithTheClientsErrorText) {
  std::optional<HttpResponse> r;
  auto start = std::chrono::steady_clock::now();
  client.Get(server.Url("/slow"), 0.2, [&](const HttpResponse& x) { r = x; });
  ASSERT_TRUE(PumpUntil(client, [&] { return r.has_value(); }));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->status, 0);
  EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
  // Less than the 200 ms asked for, to leave room for timer rounding; the upper bound shows that
  // the request's own limit ended it, not PumpUntil's 5 seconds.
  EXPECT_GE(took, 150ms);
  EXPECT_LT(took, 3000ms);
}

TEST_F(Http, CancelledRequestsNeverCallBack) {
  int calls = 0;
  HttpRequestId slow = client.Get(server.Url("/slow"), 5, [&](const HttpResponse&) { ++calls; });
  // A refused address still gets an id, and its failure waits for a pump, so it can be cancelled
  // before it is reported.
  HttpRequestId refused = client.Get("ftp://127.0.0.1/", 5, [&](const HttpResponse&) { ++calls; });
  EXPECT_TRUE(client.Cancel(refused));
  // Two requests whose callbacks cancel each other: whichever finishes first
  // (in the same pump or an earlier one) keeps the other from calling back.
  HttpRequestId ok = 0, missing = 0;
  int finished = 0;
  // The lambdas hold both ids by reference. Both are filled in before the first pump, so whichever
  // callback runs first sees the other's real id.
  ok = client.Get(server.Url("/ok"), 5, [&](const HttpResponse&) {
    ++finished;
    client.Cancel(missing);
  });
  missing = client.Get(server.Url("/missing"), 5, [&](const HttpResponse&) {
    ++finished;
    client.Cancel(ok);
  });

  PumpUntil(client, [&] { return server.Connections() >= 2 && finished >= 1; });
  EXPECT_TRUE(client.Cancel(slow));
  EXPECT_FALSE(client.Cancel(slow));
  PumpUntil(client, [&] { return client.Pending() == 0; });
  // The condition never holds, so this pumps for the full 100 ms and gives a stray callback time
  // to show up.
  PumpUntil(client, [] { return false; }, 100ms);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(Http, RefusesEverythingButWebAddresses) {
  const std::vector<std::string> refused = {
      "",
      "file:///etc/hostname",
      "ftp://127.0.0.1/",
      "gopher://127.0.0.1/",
      "127.0.0.1/ok",
      "-o/tmp/x http://127.0.0.1/",
      server.Url("/ok") + "\r\nX-Injected: 1",
      server.Url("/o k"),
      "http://",
      "http://:8080/no-host",
      "http:///x",  // libcurl alone would take "x" as the host
      "https://?q=1",
      "http://user@/x",
  };
  int calledDuringGet = 0;
  std::vector<HttpResponse> results;
  for (const auto& url : refused) {
    std::string why;
    EXPECT_FALSE(IsWebUrl(url, &why)) << url;
    EXPECT_FALSE(why.empty());
    client.Get(url, 5, [&](const HttpResponse& r) { results.push_back(r); });
  }
  calledDuringGet = static_cast<int>(results.size());
  EXPECT_EQ(calledDuringGet, 0);
  // One pump is enough to deliver every refusal, as none of them waits for the network.
  client.Pump();
  ASSERT_EQ(results.size(), refused.size());
  for (const auto& r : results) {
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
  }
  // Two of the refused addresses point at this server's real port, so a request that slipped
  // through would be counted here.
  EXPECT_EQ(server.Connections(), 0);

  // The scheme is case-insensitive; a redirect may not leave http/https.
  std::optional<HttpResponse> upper, redirected;
  client.Get("HTTP://127.0.0.1:" + server.Url("/ok").substr(17), 5, [&](const HttpResponse& r) { upper = r; });
  client.Get(server.Url("/redirect-file"), 5, [&](const HttpResponse& r) { redirected = r; });
  ASSERT_TRUE(PumpUntil(client, [&] { return upper && redirected; }));
  EXPECT_TRUE(upper->ok) << upper->error;
  EXPECT_FALSE(redirected->ok);
  EXPECT_EQ(redirected->body, "");
}

TEST_F(Http, OversizedAnswerFailsInsteadOfGrowing) {
  // The body of /ok is 5 bytes, two over this limit.
  client.SetMaxBodyBytes(3);
  std::optional<HttpResponse> r;
  client.Get(server.Url("/ok"), 5, [&](const HttpResponse& x) { r = x; });
  ASSERT_TRUE(PumpUntil(client, [&] { return r.has_value(); }));
  EXPECT_FALSE(r->ok);
  EXPECT_NE(r->error.find("larger than 3 bytes"), std::string::npos) << r->error;
}
