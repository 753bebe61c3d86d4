// The world of the way-in tests: the whole game booted headless on the
// manual clock with a save folder of its own, the request rows pointed at a
// loopback server, a fixed reachability, a manual world clock and the
// scripted anti-addiction provider.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/data/Settings.h"
#include "examyear/net/TimeManager.h"
#include "examyear/net/WebRequestDirector.h"
#include "examyear/run/GameData.h"
#include "examyear/services/AntiAddictionGate.h"
#include "examyear/services/ScriptedAntiAddiction.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"

namespace screens_world {

using namespace std::chrono_literals;

// 127.0.0.1 on a free port. Each path answers the body set for it, after
// the delay set for it; hits are counted by path.
class LoopbackWeb {
 public:
  LoopbackWeb() {
    m_server.Get(R"(/(\w+))", [this](const httplib::Request& q, httplib::Response& r) {
      std::string body;
      int delayMs = 0;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_hits[q.path];
        auto it = m_bodies.find(q.path);
        if (it == m_bodies.end()) {
          r.status = 404;
          return;
        }
        body = it->second;
        delayMs = m_delays[q.path];
      }
      for (int i = 0; i < delayMs / 10 && !m_stopping; ++i) std::this_thread::sleep_for(10ms);
      r.set_content(body, "application/json");
    });
    m_server.set_keep_alive_max_count(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackWeb() {
    m_stopping = true;
    m_server.stop();
    m_thread.join();
  }
  void Set(const std::string& path, std::string body, int delayMs = 0) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies[path] = std::move(body);
    m_delays[path] = delayMs;
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hits[path];
  }

 private:
  httplib::Server m_server;
  std::thread m_thread;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::mutex m_mutex;
  std::map<std::string, std::string> m_bodies;
  std::map<std::string, int> m_delays;
  std::map<std::string, int> m_hits;
};

// The world clock: 2023-11-14 22:13:20 UTC unless a test moves it.
inline int64_t g_nowMs = 1700000000000;
inline int64_t NowMs() { return g_nowMs; }
inline int NoOffset() { return 0; }

class ScreensWorld : public ::testing::Test {
 protected:
  // A save file written before the boot (JSON of Save_Status), or "".
  virtual std::string InitialSave() { return ""; }

  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("examyear_screens_" + std::to_string(::getpid()) + "_" + std::to_string(++s_worlds));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir / "Savefile");
    if (std::string save = InitialSave(); !save.empty()) {
      ASSERT_TRUE(engine::Platform::WriteFile((m_dir / "Savefile" / "save_status.json").string(), save));
    }
    setenv("EXAMYEAR_DATA_DIR", m_dir.c_str(), 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    g_nowMs = 1700000000000;
    TimeManager::SetClock(NowMs, NoOffset);
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalNetwork);
    web.Set("/region", R"({"region":"河南省郑州市"})");
    web.Set("/time", R"({"t":"1717171717123"})");
    Boot();
  }
  void TearDown() override {
    AntiAddictionGate::UseProvider(nullptr);
    engine::Platform::SetReachabilityOverride(std::nullopt);
    TimeManager::SetClock(nullptr, nullptr);
    Settings::Reload();
    unsetenv("EXAMYEAR_DATA_DIR");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  // One program start on the world's save folder.
  void Boot() {
    h.reset();
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->Boot());
    Settings::Reload();
    h->GetApp().AddFrameService("net", [] { engine::HttpClient::s().Pump(); });
    RegisterGameLayouts();
    ASSERT_NE(CreateGameRoot(h->Root(), {.audio = false}), nullptr);
    auto p = std::make_unique<ScriptedAntiAddiction>();
    provider = p.get();
    AntiAddictionGate::UseProvider(std::move(p));
    PointRows(web.Url("/region"), web.Url("/time"));
    WebRequestDirector::s()->timeoutSeconds = 5;
  }
  // The region and time rows with one endpoint each.
  void PointRows(const std::string& region, const std::string& time) {
    GameData::GetData<Data_Request>().LoadFromText(R"({
      "Req_0002": {"key": "Req_0002", "lookup1": "region", "url1": ")" + region + R"("},
      "Req_0003": {"key": "Req_0003", "lookup1": "t", "url1": ")" + time + R"("}})");
  }
  // Frames in real time until no web request runs (a few seconds at most).
  bool RunWeb() {
    auto end = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < end) {
      h->Step();
      if (engine::HttpClient::s().Pending() == 0) {
        h->Step();
        return true;
      }
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  template <class T>
  T* Shown() {
    WindowDirector* d = WindowDirector::Existing();
    T* w = d ? d->Get<T>() : nullptr;
    return w && w->GetView()->ActiveInHierarchy() ? w : nullptr;
  }
  template <class T>
  T* Current() {
    T* t = nullptr;
    return MissionDirector::TryGetCurrent(t) ? t : nullptr;
  }
  // Info lines equal to text since the last Clear.
  int Notices(const std::string& text) {
    int n = 0;
    for (auto& line : h->Log().Lines())
      if (line.level == engine::LogLevel::Info && line.text == text) ++n;
    return n;
  }
  bool Logged(const std::string& part) {
    for (auto& line : h->Log().Lines())
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }
  Save_Status& Save() { return GameData::GetSave<Save_Status>().Data; }
  std::string SaveFileText() {
    auto text = engine::Platform::ReadFile((m_dir / "Savefile" / "save_status.json").string());
    return text ? *text : "";
  }
  std::filesystem::path SaveFolder() const { return m_dir / "Savefile"; }

  LoopbackWeb web;
  std::unique_ptr<engine::testing::Harness> h;
  ScriptedAntiAddiction* provider = nullptr;

 private:
  std::filesystem::path m_dir;
  static inline int s_worlds = 0;
};

}  // namespace screens_world
