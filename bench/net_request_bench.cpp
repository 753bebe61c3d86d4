// Keyed web requests: the braced-part scan on a 1 MiB one-line answer beside
// one std::string_view::find pass over it, a frame with ten visits hanging on
// loopback and a frame starting ten HTTPS requests, each beside a frame at
// rest. Each ratio is measured side by
// side: every iteration times both sides, and the counters are the medians
// and their ratio.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/net/RequestTask.h"
#include "examyear/net/WebRequestDirector.h"
#include "examyear/run/GameData.h"
#include "examyear/screens/Controller_Title.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/shell/MissionDirector.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Micro(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

// One line of 1 MiB: a wrapped answer (braces at its ends), or the worst case
// for the scan, text with no brace at all.
std::string OneLine(bool braced) {
  std::string s(size_t(1) << 20, 'a');
  for (size_t i = 0; i < s.size(); i += 7) s[i] = ',';
  if (braced) {
    s.replace(0, 4, "cb({");
    s.replace(s.size() - 3, 3, "});");
  }
  return s;
}

void ScanAgainstFind(benchmark::State& state, bool braced) {
  const std::string answer = OneLine(braced);
  const std::string_view view(answer);
  std::vector<double> find, scan;
  for (auto _ : state) {
    auto t0 = Clock::now();
    size_t at = view.find('\n');  // not there: one whole pass
    benchmark::DoNotOptimize(at);
    auto t1 = Clock::now();
    auto part = RequestTask::BracedPart(view);
    benchmark::DoNotOptimize(part);
    auto t2 = Clock::now();
    find.push_back(Micro(t0, t1));
    scan.push_back(Micro(t1, t2));
  }
  double f = Median(find), s = Median(scan);
  state.counters["find_us"] = f;
  state.counters["scan_us"] = s;
  state.counters["ratio"] = s / f;
}
void BM_BracedPartWrapped1MiB(benchmark::State& state) { ScanAgainstFind(state, true); }
void BM_BracedPartNoBrace1MiB(benchmark::State& state) { ScanAgainstFind(state, false); }
BENCHMARK(BM_BracedPartWrapped1MiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BracedPartNoBrace1MiB)->Unit(benchmark::kMicrosecond);

// A port on 127.0.0.1 that takes connections (the kernel's backlog) and
// never answers: every visit to it hangs.
class SilentPort {
 public:
  SilentPort() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(m_fd, 64);
    fcntl(m_fd, F_SETFL, O_NONBLOCK);
    socklen_t len = sizeof addr;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
  }
  ~SilentPort() { close(m_fd); }
  // Takes and closes the connections given up on, so the backlog never fills.
  void Drain() {
    while (true) {
      int c = accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK);
      if (c < 0) return;
      close(c);
    }
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/t"; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

// The game's root headless with the web requests service pumped as a frame
// service, proxies bypassed for `direct`; false (the benchmark skipped) when
// it cannot be made.
bool BootNetWorld(engine::testing::Harness& h, benchmark::State& state, const char* direct) {
  setenv("NO_PROXY", direct, 1);
  setenv("no_proxy", direct, 1);
  engine::Log::SetQuiet(true);
  if (!h.Boot()) {
    state.SkipWithError("no headless engine");
    return false;
  }
  h.GetApp().AddFrameService("net", [] { engine::HttpClient::s().Pump(); });
  RegisterGameLayouts();
  if (!CreateGameRoot(h.Root(), {.data = false, .audio = false})) {
    state.SkipWithError("no root");
    return false;
  }
  return true;
}

// The game's frame (the root with the project hierarchy and the web
// requests service, pumped as a frame service; argument 1: drawn, as the
// program draws) with ten visits hanging against the same frame with none.
// The title screen's own views come on top of both sides alike.
void BM_FrameWithTenHangingVisits(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  engine::testing::Harness h;
  if (!BootNetWorld(h, state, "127.0.0.1")) return;
  WebRequestDirector* director = WebRequestDirector::s();
  director->timeoutSeconds = 3600;
  SilentPort port;
  for (int i = 0; i < 20; ++i) h.Step();  // warm: the client made, the layouts drawn once

  std::vector<double> rest, busy;
  for (auto _ : state) {
    auto t0 = Clock::now();
    h.Step(1.0f / 60, draw);
    auto t1 = Clock::now();
    auto task = WebRequestDirector::Set("Req_bench", [](const std::string&) {});
    for (int i = 0; i < 10; ++i) task->Visit("t", port.Url());
    for (int i = 0; i < 3; ++i) h.Step();  // connected and sent: now they hang
    auto t2 = Clock::now();
    h.Step(1.0f / 60, draw);
    auto t3 = Clock::now();
    task->CancelVisits();
    port.Drain();
    h.Step();
    rest.push_back(Micro(t0, t1));
    busy.push_back(Micro(t2, t3));
  }
  double r = Median(rest), b = Median(busy);
  state.counters["rest_us"] = r;
  state.counters["hanging_us"] = b;
  // Undrawn, the frame at rest does next to nothing: the times say what the
  // visits cost, a ratio would say nothing.
  if (draw) state.counters["ratio"] = b / r;
}
BENCHMARK(BM_FrameWithTenHangingVisits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The frame in which ten HTTPS requests start (the ten visits made and the
// client pumped, on a host name: resolution and the TLS set-up come next, on
// the client's worker) against the same frame, drawn, with none. The port
// takes the connections and never answers, so no frame after it finishes
// one either; each iteration cancels them.
void BM_FrameStartingTenHttpsRequests(benchmark::State& state) {
  engine::testing::Harness h;
  if (!BootNetWorld(h, state, "127.0.0.1,localhost")) return;
  WebRequestDirector* director = WebRequestDirector::s();
  director->timeoutSeconds = 3600;
  SilentPort port;
  std::string url = port.Url();
  url.replace(0, std::string_view("http://127.0.0.1").size(), "https://localhost");
  // Warm: the client made, the layouts drawn, one TLS request begun (the
  // first loads the certificate store on the worker).
  auto warm = WebRequestDirector::Set("Req_bench", [](const std::string&) {});
  warm->Visit("t", url);
  for (int i = 0; i < 20; ++i) h.Step();
  warm->CancelVisits();
  port.Drain();

  std::vector<double> rest, busy;
  for (auto _ : state) {
    auto t0 = Clock::now();
    h.Step(1.0f / 60, true);
    auto t1 = Clock::now();
    auto t2 = Clock::now();
    auto task = WebRequestDirector::Set("Req_bench", [](const std::string&) {});
    for (int i = 0; i < 10; ++i) task->Visit("t", url);
    h.Step(1.0f / 60, true);
    auto t3 = Clock::now();
    for (int i = 0; i < 2; ++i) h.Step();
    task->CancelVisits();
    port.Drain();
    h.Step();
    rest.push_back(Micro(t0, t1));
    busy.push_back(Micro(t2, t3));
  }
  double r = Median(rest), b = Median(busy);
  state.counters["rest_us"] = r;
  state.counters["starting_us"] = b;
  state.counters["ratio"] = b / r;
}
BENCHMARK(BM_FrameStartingTenHttpsRequests)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same on the title screen itself, drawn: its two request rows point
// five endpoints each at the silent port, so one opening's requests are the
// ten hanging visits; the side at rest is the same title with none running.
void BM_TitleFrameWithTenHangingVisits(benchmark::State& state) {
  setenv("NO_PROXY", "127.0.0.1", 1);
  setenv("no_proxy", "127.0.0.1", 1);
  engine::Log::SetQuiet(true);
  engine::testing::Harness h;
  if (!h.Boot()) {
    state.SkipWithError("no headless engine");
    return;
  }
  h.GetApp().AddFrameService("net", [] { engine::HttpClient::s().Pump(); });
  RegisterGameLayouts();
  if (!CreateGameRoot(h.Root(), {.save = false, .audio = false})) {
    state.SkipWithError("no root");
    return;
  }
  SilentPort port;
  std::string rows = "{";
  for (const char* id : {"Req_0002", "Req_0003"}) {
    rows += std::string(rows.size() > 1 ? "," : "") + "\"" + id + "\": {\"key\": \"" + id + "\"";
    for (int n = 1; n <= 5; ++n)
      rows += ", \"lookup" + std::to_string(n) + "\": \"t\", \"url" + std::to_string(n) + "\": \"" + port.Url() + "\"";
    rows += "}";
  }
  GameData::GetData<Data_Request>().LoadFromText(rows + "}");
  WebRequestDirector* director = WebRequestDirector::s();
  director->timeoutSeconds = 3600;
  Mission_Title* title = MissionDirector::s()->Goto<Mission_Title>();
  if (!title) {
    state.SkipWithError("no title screen");
    return;
  }
  auto cancelAll = [&] {
    for (const auto& task : director->Tasks()) task->CancelVisits();
    port.Drain();
    h.Step();
  };
  for (int i = 0; i < 40; ++i) h.Step();  // the move done, the title drawn once
  cancelAll();

  std::vector<double> rest, busy;
  for (auto _ : state) {
    auto t0 = Clock::now();
    h.Step(1.0f / 60, true);
    auto t1 = Clock::now();
    title->Con()->RequestProvince();
    for (int i = 0; i < 3; ++i) h.Step();  // connected and sent: now they hang
    auto t2 = Clock::now();
    h.Step(1.0f / 60, true);
    auto t3 = Clock::now();
    cancelAll();
    rest.push_back(Micro(t0, t1));
    busy.push_back(Micro(t2, t3));
  }
  double r = Median(rest), b = Median(busy);
  state.counters["rest_us"] = r;
  state.counters["hanging_us"] = b;
  state.counters["ratio"] = b / r;
}
BENCHMARK(BM_TitleFrameWithTenHangingVisits)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
