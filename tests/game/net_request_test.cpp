// std::regex (the scan's oracle below) draws GCC 12's false
// maybe-uninitialized warnings from <functional> under the sanitizers; the
// pragma comes before every include so it covers those headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/data/DataRecords.h"
#include "examyear/net/RequestTask.h"
#include "examyear/net/WebRequestDirector.h"

using namespace std::chrono_literals;

namespace {

// [SECTION] The lookup on its own

TEST(RequestLookup, FindValCases) {
  struct Case {
    const char* key;
    std::string content;
    bool ok;
    const char* value;
  } cases[] = {
      {"t", R"({"t":"1700000000"})", true, "1700000000"},
      {"t", R"({"t":1700000000123})", true, "1700000000123"},  // a 13-digit count stays whole
      {"t", R"({"t":1.5})", true, "1.5"},
      {"ok", R"({"ok":true})", true, "True"},
      {"ok", R"({"ok":false})", true, "False"},
      {"data/t", R"({"data":{"t":"9"}})", true, "9"},
      {" data / t ", R"({"data":{"t":"9"}})", true, "9"},  // spaces around "/" go
      {"a b", R"({"a b":"kept"})", true, "kept"},           // a key without "/" keeps them
      {"a//b", R"({"a":{"":{"b":"x"}}})", true, "x"},       // an empty piece is a key
      {"data/x", R"({"data":{"t":"9"}})", false, ""},       // outer there, inner missing
      {"data/t/u", R"({"data":{"t":"9"}})", false, ""},     // a non-object with pieces left
      {"t", R"({"t":null})", false, ""},
      {"data/t", R"({"data":{"t":null}})", false, ""},
      {"t", R"({"u":"1"})", false, ""},
      {"t", R"([{"t":"1"}])", false, ""},  // the whole answer is JSON, but no object
      {"t", "", false, ""},
      // Wrapped answers: only when the whole is not JSON, its braced part.
      {"t", R"(cb({"t":"5"});)", true, "5"},
      {"t", "<p>\nvar x = {\"t\":\"5\"};\n</p>", true, "5"},
      {"t", "{\n\"data\": {\"t\": \"1\"},\n\"t\": \"1700000000\"\n}", true, "1700000000"},  // pretty-printed
      {"t", "cb({\n\"t\": \"1\"\n})", false, ""},  // no line holds a braced pair
      {"t", "{x}", false, ""},
      {"t", "{\"t\":\"1\"} trailing", true, "1"},
      {"t", std::string(200000, '[') + std::string(200000, ']'), false, ""},  // too deep, no crash
  };
  for (const Case& c : cases) {
    std::string found = "stale";
    bool ok = false;
    EXPECT_NO_THROW(ok = RequestTask::FindVal(c.key, c.content, found)) << c.key << " in " << c.content.substr(0, 40);
    EXPECT_EQ(ok, c.ok) << c.key << " in " << c.content.substr(0, 40);
    if (c.ok) {
      EXPECT_EQ(found, c.value) << c.key << " in " << c.content;
    }
  }
}

// The linear scan gives what the regular expression gives (the oracle is
// here only; the game never uses std::regex).
TEST(RequestLookup, BracedPartEqualsTheRegexSearch) {
  const std::regex oracle("\\{[^\\n]+\\}");
  std::mt19937 rng(12345);
  const char alphabet[] = {'{', '}', '\n', 'a', '{', '}'};
  for (int n = 0; n < 30000; ++n) {
    std::string s(rng() % 14, ' ');
    for (char& c : s) c = alphabet[rng() % sizeof alphabet];
    std::smatch m;
    bool expected = std::regex_search(s, m, oracle);
    auto part = RequestTask::BracedPart(s);
    ASSERT_EQ(part.has_value(), expected) << testing::PrintToString(s);
    if (expected) {
      EXPECT_EQ(part->data() - s.data(), m.position(0)) << testing::PrintToString(s);
      EXPECT_EQ(part->size(), static_cast<size_t>(m.length(0))) << testing::PrintToString(s);
    }
  }
}

TEST(RequestLookup, LogExcerptKeepsTheStartEscaped) {
  const std::string chinese = "中";  // three bytes
  struct Case {
    std::string body;
    std::string logged;
  } cases[] = {
      {"a\nb\r\tc\x01\x7f", "a\\nb\\r\\tc\\x01\\x7F"},
      {std::string(512, 'x'), std::string(512, 'x')},
      {std::string(600, 'x'), std::string(512, 'x') + "... (600 bytes)"},
      {std::string(511, 'x') + chinese, std::string(511, 'x') + "... (514 bytes)"},  // no half character
      {std::string(509, 'x') + chinese + "y", std::string(509, 'x') + chinese + "... (513 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestTask::LogExcerpt(c.body), c.logged) << c.body.size();
}

// [SECTION] Visits on a loopback server

const std::string kGood = R"({"t":"1700000000"})";

// 127.0.0.1 on a free port, one thread. Paths answer fixed bodies; /hang
// holds its answer until the server stops; /redirect/N redirects N times
// and then lands on /flat. Hits are counted by path.
class LoopbackWeb {
 public:
  LoopbackWeb() {
    Body("/flat", kGood);
    Body("/flat2", R"({"t":"1800000000"})");
    Body("/twopiece", R"({"data":{"t":"1700000000123"}})");
    Body("/wrapped", R"(jsonp_cb({"t":"1700000000"});)");
    Body("/pretty", "{\n  \"data\": {\"t\": \"1\"},\n  \"t\": \"1700000000\"\n}\n");
    Body("/garbage", "<html>\x01 not json </html>");
    Body("/xbrace", "{x}");
    Body("/empty", "");
    Body("/huge", "{\"t\":\"" + std::string(10u << 20, '7') + "\"}");
    m_server.Get("/e500", [this](const httplib::Request& q, httplib::Response& r) {
      Hit(q.path);
      r.status = 500;
      r.set_content(kGood, "application/json");
    });
    m_server.Get("/moved", [this](const httplib::Request& q, httplib::Response& r) {
      Hit(q.path);
      r.status = 302;  // no Location: the final status is 302
      r.set_content(kGood, "application/json");
    });
    m_server.Get(R"(/status/(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
      Hit(q.path);
      r.status = std::stoi(q.matches[1]);
      r.set_content(kGood, "application/json");
    });
    m_server.Get(R"(/redirect/(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
      Hit(q.path);
      int n = std::stoi(q.matches[1]);
      r.set_redirect(n > 1 ? "/redirect/" + std::to_string(n - 1) : "/flat");
    });
    m_server.Get("/hang", [this](const httplib::Request& q, httplib::Response& r) {
      Hit(q.path);
      for (int i = 0; i < 500 && !m_stopping; ++i) std::this_thread::sleep_for(10ms);
      r.set_content(kGood, "application/json");
    });
    m_server.set_keep_alive_max_count(1);  // one request per connection: a quick stop
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackWeb() {
    m_stopping = true;
    m_server.stop();
    m_thread.join();
  }
  std::string Url(const std::string& path, const char* host = "127.0.0.1") const {
    return std::string("http://") + host + ":" + std::to_string(m_port) + path;
  }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hits[path];
  }
  int AllHits() {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (auto& [path, count] : m_hits) n += count;
    return n;
  }

 private:
  void Body(const std::string& path, std::string body) {
    m_server.Get(path, [this, body](const httplib::Request& q, httplib::Response& r) {
      Hit(q.path);
      r.set_content(body, "text/plain");
    });
  }
  void Hit(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_hits[path];
  }
  httplib::Server m_server;
  std::thread m_thread;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::mutex m_mutex;
  std::map<std::string, int> m_hits;
};

// The engine headless with a root and the web requests pumped as a frame
// service, as the program runs them.
class WebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    ASSERT_TRUE(h.Boot());
    h.GetApp().AddFrameService("net", [] { engine::HttpClient::s().Pump(); });
    ASSERT_NE(CreateGameRoot(h.Root(), {.project = false, .data = false, .audio = false}), nullptr);
    director = WebRequestDirector::s();
    director->timeoutSeconds = 0.3;  // the game's 10 s, shortened
  }
  // Frames, in real time, until no visit runs (at most limit).
  bool RunVisits(std::chrono::seconds limit = 8s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      h.Step();
      if (engine::HttpClient::s().Pending() == 0) {
        h.Step();  // the director drops finished tasks at its next update
        return true;
      }
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  LoopbackWeb web;
  engine::testing::Harness h;
  WebRequestDirector* director = nullptr;
};

TEST_F(WebRequests, EachAnswerAndMirrorOrder) {
  struct Visit {
    const char* key;
    std::string url;  // a path on the server ("@path": by host name), or a whole address
  };
  struct Case {
    const char* name;
    std::vector<Visit> visits;
    std::vector<std::string> delivered;
    const char* logged;  // a line that must be logged, or ""
  } cases[] = {
      {"flat", {{"t", "/flat"}}, {"1700000000"}, "[RequestTask.RequestErrand]= {\"t\":\"1700000000\"}"},
      {"by host name (resolved)", {{"t", "@/flat"}}, {"1700000000"}, ""},
      {"two pieces", {{"data / t", "/twopiece"}}, {"1700000000123"}, ""},
      {"wrapped in a call", {{"t", "/wrapped"}}, {"1700000000"}, ""},
      {"pretty-printed", {{"t", "/pretty"}}, {"1700000000"}, "[RequestTask.RequestErrand]= {\\n  \"data\""},
      {"whole body for an empty key", {{"", "/garbage"}}, {"<html>\x01 not json </html>"}, "<html>\\x01 not"},
      {"garbage", {{"t", "/garbage"}}, {}, "[RequestTask.RequestErrand] Invalid data for KEY= t"},
      {"braced, not JSON", {{"t", "/xbrace"}}, {}, "[RequestTask.RequestErrand] Invalid data for KEY= t"},
      {"empty, keyed", {{"t", "/empty"}}, {}, "Invalid data for KEY= t"},
      {"empty, whole body", {{"", "/empty"}}, {}, "Invalid data for KEY= "},
      {"10 MB", {{"t", "/huge"}}, {}, "answer larger than 1048576 bytes"},
      {"hangs past the time-out", {{"t", "/hang"}}, {}, "timed out"},
      {"HTTP 500 with a good body", {{"t", "/e500"}}, {}, "HTTP error 500"},
      {"final status 302", {{"t", "/moved"}}, {}, "HTTP status 302"},
      {"three redirects", {{"t", "/redirect/3"}}, {"1700000000"}, ""},
      {"four redirects", {{"t", "/redirect/4"}}, {}, "Maximum (3) redirects followed"},
      {"not http", {{"t", "ftp://127.0.0.1/flat"}}, {}, "request refused"},
      {"refused, garbage, good", {{"t", "ftp://127.0.0.1/"}, {"t", "/garbage"}, {"t", "/flat"}}, {"1700000000"}, ""},
      {"two good", {{"t", "/flat"}, {"t", "/flat2"}}, {"any"}, ""},
      {"empty addresses skipped", {{"t", ""}, {"t", "/flat"}, {"t", ""}}, {"1700000000"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.Log().Clear();
    std::vector<std::string> got;
    auto task = WebRequestDirector::Set("Req_test", [&](const std::string& v) { got.push_back(v); });
    for (const Visit& v : c.visits) {
      std::string url = v.url.starts_with("/")   ? web.Url(v.url)
                        : v.url.starts_with("@") ? web.Url(v.url.substr(1), "localhost")
                                                 : v.url;
      task->Visit(v.key, url);
    }
    EXPECT_TRUE(got.empty()) << "called back inside Visit";
    ASSERT_TRUE(RunVisits());
    if (c.delivered.size() == 1 && c.delivered[0] == "any") {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_TRUE(got[0] == "1700000000" || got[0] == "1800000000") << got[0];
    } else {
      EXPECT_EQ(got, c.delivered);
    }
    EXPECT_EQ(task->State, !c.delivered.empty());
    if (*c.logged) {
      EXPECT_TRUE(h.Log().Contains(c.logged)) << c.logged;
    }
    EXPECT_TRUE(director->Tasks().empty()) << "a task stays after its visits ended";
  }
}

TEST_F(WebRequests, OnlyA2xxAnswerDelivers) {
  // A good body under each status at the edges: 2xx delivers; 3xx is a
  // final status refused by the task; 4xx and 5xx are the client's errors.
  struct Case {
    int status;
    bool delivers;
    const char* logged;
  } cases[] = {
      {200, true, ""},
      {299, true, ""},
      {300, false, "HTTP status 300"},
      {399, false, "HTTP status 399"},
      {400, false, "HTTP error 400"},
      {599, false, "HTTP error 599"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    h.Log().Clear();
    std::vector<std::string> got;
    WebRequestDirector::Set("Req_test", [&](const std::string& v) { got.push_back(v); })
        ->Visit("t", web.Url("/status/" + std::to_string(c.status)));
    ASSERT_TRUE(RunVisits());
    EXPECT_EQ(got, c.delivers ? std::vector<std::string>{"1700000000"} : std::vector<std::string>{});
    if (*c.logged) {
      EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, c.logged)) << c.logged;
    }
  }
}

TEST_F(WebRequests, ARowAsksEveryEndpointItHasOnce) {
  Data_Request row;
  row.key = "Req_0003";
  row.lookup3 = "data/t";
  row.url3 = web.Url("/twopiece");
  std::vector<std::string> got;
  auto task = WebRequestDirector::Request(row, [&](const std::string& v) { got.push_back(v); });
  EXPECT_EQ(task->Name, "Req_0003");
  EXPECT_EQ(task->RunningVisits(), 1u);
  ASSERT_TRUE(RunVisits());
  EXPECT_EQ(web.AllHits(), 1);
  EXPECT_EQ(got, std::vector<std::string>{"1700000000123"});

  // Five endpoints: all asked at once; a failing first answer leaves the task
  // open for the later ones.
  Data_Request five;
  five.key = "Req_0002";
  five.lookup1 = "t";
  five.url1 = web.Url("/hang");
  five.lookup2 = "t";
  five.url2 = web.Url("/garbage");
  five.lookup3 = "t";
  five.url3 = web.Url("/e500");
  five.lookup4 = "x";
  five.url4 = web.Url("/flat");
  five.url5 = web.Url("/flat2");  // lookup5 empty: the whole body
  got.clear();
  auto all = WebRequestDirector::Request(five, [&](const std::string& v) { got.push_back(v); });
  EXPECT_EQ(all->RunningVisits(), 5u);
  ASSERT_TRUE(RunVisits());
  EXPECT_EQ(got, std::vector<std::string>{R"({"t":"1800000000"})"});
  for (const char* path : {"/hang", "/garbage", "/e500", "/flat", "/flat2"}) EXPECT_GE(web.Hits(path), 1) << path;
}

// An https server on loopback whose certificate nobody vouches for (made
// here, self-signed for 127.0.0.1): the visit must fail, not deliver.
TEST_F(WebRequests, AnUnvouchedCertificateIsRefused) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  ASSERT_TRUE(key && cert);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
  {
    httplib::SSLServer tls(cert, key);
    tls.set_keep_alive_max_count(1);
    tls.Get("/flat", [](const httplib::Request&, httplib::Response& r) { r.set_content(kGood, "application/json"); });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::sleep_for(1ms);

    int calls = 0;
    // The first TLS set-up loads the system's certificate store: slow under
    // the sanitizer's allocator, so this visit gets more time than the table's.
    director->timeoutSeconds = 40;
    WebRequestDirector::Set("Req_test", [&](const std::string&) { ++calls; })
        ->Visit("t", "https://127.0.0.1:" + std::to_string(port) + "/flat");
    EXPECT_TRUE(RunVisits(60s));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "certificate")) << "no certificate error logged";
    tls.stop();
    serving.join();
  }
  X509_free(cert);
  EVP_PKEY_free(key);
}

TEST_F(WebRequests, DestroyingTheRootCancelsRunningVisits) {
  int calls = 0;
  WebRequestDirector::Set("Req_test", [&](const std::string&) { ++calls; })->Visit("t", web.Url("/hang"));
  EXPECT_EQ(engine::HttpClient::s().Pending(), 1u);
  engine::View::Destroy(GameManager::s()->GetView());
  h.Step();
  EXPECT_EQ(engine::HttpClient::s().Pending(), 0u);
  EXPECT_EQ(calls, 0);
}

}  // namespace
