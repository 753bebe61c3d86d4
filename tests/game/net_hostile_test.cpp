// Hostile web answers against the title's region and time requests: a server
// on 127.0.0.1 (a thread of this process, a bounded number of connections,
// each held a bounded time) that hangs after accepting, drips a byte a
// second, answers garbage, HTML, an empty 200, 10 MB on one line or on many,
// HTTP 500 with a good body, resets the connection mid-body, or speaks plain
// HTTP to an https address; a port that refuses; a hung mirror beside a good
// one. Each ends as the title says it ends: the region label keeps "-", the
// count its base, the server time 0 (or the good mirror's answer), with the
// failure logged, within the request's time-out; the frames run on
// meanwhile (none waits on a socket).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "engine/widgets/Label.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/screens/Mission_Title.h"
#include "screens_world.h"

using screens_world::ScreensWorld;
using namespace std::chrono_literals;

namespace {

const std::string kRegion = R"({"region":"河南省郑州市"})";
const std::string kTime = R"({"t":"1717171717"})";

int Listen() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0)
    throw std::runtime_error("hostile server could not listen");
  return fd;
}
int PortOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// Two listening ports: a silent one (accepts, never reads nor writes) and one
// that reads the request line and misbehaves by path. At most kMaxConnections
// connections are taken, each held at most kHoldSeconds.
class HostileServer {
 public:
  static constexpr int kMaxConnections = 64;
  static constexpr auto kHold = 4s;

  HostileServer() : m_silent(Listen()), m_main(Listen()) {
    // The 10 MB answers are made once, before any request: made per request
    // they take longer than a time-out under the sanitizer.
    m_line = Ok("{\"region\":\"河南省" + std::string(10u << 20, 'x') + "\"}");
    std::string body = "{\"region\":\"河南省\",\n";
    const std::string pad = "\"pad\":\"" + std::string(70, 'y') + "\",\n";
    while (body.size() < (10u << 20)) body += pad;
    body += "\"t\":\"1717171717\"}";
    m_lines = Ok(body);
    // A port nobody listens on: bound, then closed.
    int spare = Listen();
    m_refusing = PortOf(spare);
    close(spare);
    m_acceptor = std::thread([this] { AcceptLoop(); });
  }
  ~HostileServer() {
    m_stop = true;
    m_acceptor.join();
    for (auto& t : m_workers) t.join();
    close(m_silent);
    close(m_main);
  }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(PortOf(m_main)) + path;
  }
  std::string Silent() const { return "http://127.0.0.1:" + std::to_string(PortOf(m_silent)) + "/region"; }
  std::string Refusing() const { return "http://127.0.0.1:" + std::to_string(m_refusing) + "/region"; }

 private:
  bool Held(std::chrono::steady_clock::time_point since) const {
    return !m_stop && std::chrono::steady_clock::now() - since < kHold;
  }
  void AcceptLoop() {
    while (!m_stop) {
      pollfd p[2] = {{m_silent, POLLIN, 0}, {m_main, POLLIN, 0}};
      if (poll(p, 2, 10) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & POLLIN)) continue;
        int fd = accept(p[i].fd, nullptr, nullptr);
        if (fd < 0) continue;
        if (m_connections >= kMaxConnections) {
          close(fd);
          continue;
        }
        ++m_connections;
        bool silent = i == 0;
        m_workers.emplace_back([this, fd, silent] { silent ? Hang(fd) : Serve(fd); });
      }
    }
  }
  void Hang(int fd) {
    auto since = std::chrono::steady_clock::now();
    while (Held(since)) std::this_thread::sleep_for(10ms);
    close(fd);
  }
  bool Send(int fd, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
      ssize_t n = send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<size_t>(n);
    }
    return true;
  }
  static std::string Ok(const std::string& body, const char* type = "application/json") {
    return std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + type + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
  void Serve(int fd) {
    auto since = std::chrono::steady_clock::now();
    std::string request;
    char buf[2048];
    // An https client opens with a TLS record (0x16), not a request line:
    // it gets plain HTTP back at once, as from a plain port.
    while (request.find("\r\n\r\n") == std::string::npos && !(request.size() > 0 && request[0] == 0x16) &&
           Held(since)) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    const size_t sp = request.find(' ');
    std::string path = sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    if (path == "/drip") {
      const std::string answer = Ok(kRegion);
      for (size_t i = 0; i < answer.size() && Held(since); ++i) {
        if (!Send(fd, answer.substr(i, 1))) break;
        for (int k = 0; k < 100 && Held(since); ++k) std::this_thread::sleep_for(10ms);
      }
    } else if (path == "/garbage") {
      std::string junk;
      for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) & 0xff);
      Send(fd, junk);
    } else if (path == "/html") {
      Send(fd, Ok("<!DOCTYPE html><html><body><h1>河南省 Welcome</h1></body></html>", "text/html"));
    } else if (path == "/empty") {
      Send(fd, Ok(""));
    } else if (path == "/line") {
      Send(fd, m_line);
    } else if (path == "/lines") {
      Send(fd, m_lines);
    } else if (path == "/e500") {
      Send(fd, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: " + std::to_string(kRegion.size()) +
                   "\r\nConnection: close\r\n\r\n" + kRegion);
    } else if (path == "/reset") {
      const std::string body = kRegion + std::string(4000, ' ');
      std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
      Send(fd, answer + body.substr(0, 40));
      std::this_thread::sleep_for(50ms);
      linger hard{1, 0};  // close with a reset, not a clean end
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else if (path == "/region") {
      Send(fd, Ok(kRegion));
    } else if (path == "/time") {
      Send(fd, Ok(kTime));
    } else {
      Send(fd, Ok(kRegion));  // a TLS hello lands here
    }
    close(fd);
  }

  int m_silent, m_main, m_refusing = 0;
  std::string m_line, m_lines;
  std::atomic<bool> m_stop{false};
  int m_connections = 0;
  std::thread m_acceptor;
  std::vector<std::thread> m_workers;
};

class HostileAnswers : public ScreensWorld {
 protected:
  // The region and time rows with the given endpoints (url1, url2).
  void Rows(const std::vector<std::string>& region, const std::vector<std::string>& time) {
    auto row = [](const char* key, const char* lookup, const std::vector<std::string>& urls) {
      std::string r = std::string("\"") + key + "\": {\"key\": \"" + key + "\"";
      for (size_t i = 0; i < urls.size(); ++i) {
        r += ", \"lookup" + std::to_string(i + 1) + "\": \"" + lookup + "\"";
        r += ", \"url" + std::to_string(i + 1) + "\": \"" + urls[i] + "\"";
      }
      return r + "}";
    };
    GameData::GetData<Data_Request>().LoadFromText("{" + row("Req_0002", "region", region) + ", " +
                                                   row("Req_0003", "t", time) + "}");
  }
  HostileServer bad;
};

}  // namespace

TEST_F(HostileAnswers, TheTitleKeepsItsDefaultsOrTakesTheGoodMirror) {
  // The game's 10 s, shortened; long enough that a frame slowed by a loaded
  // machine (a sanitizer build beside others) stays well below half of it.
  constexpr double kTimeout = 4.0;
  struct Case {
    const char* name;
    std::vector<std::string> region, time;
    bool answered;       // the good mirror's region and time arrive
    const char* logged;  // part of the error logged ('|' between alternatives), or "" for none
    double within = kTimeout + 6;  // seconds of real time the case may take
  } cases[] = {
      {"hang after accept", {bad.Silent()}, {bad.Silent()}, false, "timed out"},
      {"a byte a second", {bad.Url("/drip")}, {bad.Url("/drip")}, false, "timed out"},
      {"garbage", {bad.Url("/garbage")}, {bad.Url("/garbage")}, false, "[RequestTask.RequestErrand] Req_0002"},
      {"HTML", {bad.Url("/html")}, {bad.Url("/html")}, false, "Invalid data for KEY= region"},
      {"empty 200", {bad.Url("/empty")}, {bad.Url("/empty")}, false, "Invalid data for KEY= t"},
      {"10 MB on one line", {bad.Url("/line")}, {bad.Url("/line")}, false, "answer larger than 1048576 bytes"},
      {"10 MB on many lines", {bad.Url("/lines")}, {bad.Url("/lines")}, false, "answer larger than 1048576 bytes"},
      {"HTTP 500 with a good body", {bad.Url("/e500")}, {bad.Url("/e500")}, false, "HTTP error 500"},
      {"refused", {bad.Refusing()}, {bad.Refusing()}, false, "[RequestTask.RequestErrand] Req_0003"},
      {"reset mid-body", {bad.Url("/reset")}, {bad.Url("/reset")}, false, "[RequestTask.RequestErrand] Req_0002"},
      // The process's first TLS set-up loads the system's certificate store
      // on the client's worker: under the sanitizer on a loaded machine that
      // alone can outlast the time-out, which then ends the request instead.
      {"https to a plain port", {bad.Url("/region", "https")}, {bad.Url("/time", "https")}, false, "SSL|timed out", 60},
      {"a hung mirror beside a good one", {bad.Silent(), bad.Url("/region")}, {bad.Silent(), bad.Url("/time")}, true, ""},
  };
  Mission_Title* title = MissionDirector::s()->Goto<Mission_Title>();
  ASSERT_TRUE(title);
  h->Advance(0.5f);
  ASSERT_TRUE(RunWeb());  // the world's own answers, before the cases
  Controller_Title* c = title->Con();
  WebRequestDirector::s()->timeoutSeconds = kTimeout;
  GameStatus& s = GameData::Status();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rows(k.region, k.time);
    s.title_region.clear();
    s.title_timestamp = 0;
    h->Log().Clear();
    const auto start = std::chrono::steady_clock::now();
    c->InitTitle();
    EXPECT_EQ(c->ref_region->Text(), "-");
    // Frames in real time until both requests have ended.
    auto slowest = std::chrono::steady_clock::duration::zero();
    int frames = 0;
    const auto limit = std::chrono::duration<double>(k.within);
    while (engine::HttpClient::s().Pending() > 0 && std::chrono::steady_clock::now() - start < limit) {
      const auto f = std::chrono::steady_clock::now();
      h->Step();
      slowest = std::max(slowest, std::chrono::steady_clock::now() - f);
      ++frames;
      std::this_thread::sleep_for(1ms);
    }
    h->Step();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(engine::HttpClient::s().Pending(), 0u) << "still waiting after " << k.within << " s";
    EXPECT_LT(took, limit);
    // A frame that waited on a socket would take about the whole time-out.
    EXPECT_LT(slowest, std::chrono::duration<double>(kTimeout / 2)) << "a frame waited on the network";
    EXPECT_GT(frames, 1);
    if (*k.logged) {
      bool said = false;
      std::string_view alternatives = k.logged;
      while (!said && !alternatives.empty()) {
        const size_t bar = std::min(alternatives.find('|'), alternatives.size());
        said = h->Log().Contains(engine::LogLevel::Error, alternatives.substr(0, bar));
        alternatives.remove_prefix(std::min(bar + 1, alternatives.size()));
      }
      EXPECT_TRUE(said) << k.logged;
    } else {
      EXPECT_EQ(h->Log().Count(engine::LogLevel::Error), 0u) << "the late mirror's failure is not said";
    }
    if (k.answered) {
      EXPECT_EQ(c->ref_region->Text(), "河南考场");
      EXPECT_EQ(s.title_region, "Pro_0016");
      EXPECT_EQ(s.title_timestamp, 1717171717);
    } else {
      EXPECT_EQ(c->ref_region->Text(), "-");
      EXPECT_EQ(c->ref_population->Text(), "当前考场人数：250000");
      EXPECT_EQ(s.title_region, "");
      EXPECT_EQ(s.title_timestamp, 0);
    }
  }
}
