// Seeded monkey runs: the whole game headless on the manual clock, from a
// first launch (a fresh save folder) through the opening screens, the title's
// gates, the tutorial, the start screen, runs, the exam and the schools, the
// certificate and back to the title, driven by random taps (mostly on the
// centre of a visible touch target that would take them, some anywhere),
// drags, Escape and waits. The ad network grants, refuses or never answers at
// random, the anti-addiction check permits, refuses or stays silent, and a
// loopback server answers the web requests well.
//
// After every step: the score of every run state is within 0..750, no error
// line was logged but those an injected failure prescribes (a refused ad
// load is logged as an error, word for word), and within 600 s of game time a new node, a screen
// change or a run's end happened. A failure prints the seed and the last
// actions; add the seed and its step count to kReplays so an ordinary test
// replays it.
//
// The suite runs kBatches x kRunsPerBatch seeds (one ctest entry per batch,
// so they run side by side); tools/reliability.sh monkey runs thousands:
//   EXAMYEAR_MONKEY_RUNS=5000 EXAMYEAR_MONKEY_STEPS=400 EXAMYEAR_MONKEY_SEED=1
//   game_tests --gtest_filter='Monkey.OnDemand'
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <set>

#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "examyear/modes/IModeController.h"
#include "examyear/screens/Mission_Logo.h"
#include "examyear/screens/Mission_Start.h"
#include "examyear/screens/Mission_Title.h"
#include "examyear/services/AdDirector.h"
#include "examyear/services/AdPositionID.h"
#include "examyear/services/ScriptedAdProvider.h"
#include "examyear/shell/MissionBase.h"
#include "examyear/shell/WindowBase.h"
#include "screens_world.h"

namespace {

using screens_world::ScreensWorld;
using namespace std::chrono_literals;

constexpr int kBatches = 20;
constexpr int kRunsPerBatch = 5;
// Steps per run in the suite: 1000 get about half the runs to the
// certificate; the sanitizer build runs some ten times slower, so its runs
// are shorter (the opening, the tutorial, the start of the year) to keep the
// entries within about two minutes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSuiteSteps = 300;
#else
constexpr int kSuiteSteps = 1000;
#endif
constexpr double kStallSeconds = 600;
constexpr int kMaxScore = 750;


// Seeds the monkey once failed on (seed, steps), replayed by Monkey.Replays.
struct Replay {
  uint32_t seed;
  int steps;
  const char* what;  // the fault it found
};
const std::vector<Replay> kReplays = {};

struct Totals {
  int runs = 0;
  long steps = 0;
  long taps = 0;
  double gameSeconds = 0;
  std::map<std::string, int> screensReached;  // runs that reached each screen
  int furthestNode = 0;                        // of the runs played on the game screen
  long nodes = 0;                              // nodes entered, all runs
  double longestQuiet = 0;                     // game seconds without progress, at most
};

class MonkeyWorld : public ScreensWorld {
 protected:
  void SetUp() override {
    AdDirector::SetProviderFactory([this](AdDirector&) {
      auto p = std::make_unique<ScriptedAdProvider>();
      net = p.get();
      return p;
    });
    engine::Platform::SetBrowserLauncher("true");  // "about" opens nothing
    engine::Log::SetQuiet(true);  // thousands of lines a run; a failure prints its own trail
    ScreensWorld::SetUp();
  }
  void TearDown() override {
    AdDirector::SetProviderFactory(nullptr);
    engine::Log::SetQuiet(false);
    engine::Platform::SetBrowserLauncher("xdg-open");
    ScreensWorld::TearDown();
  }

  // One run from a first launch: steps actions, checking after each. Empty
  // when every check held, else what failed, the seed and the last actions.
  std::string Run(uint32_t seed, int steps, Totals& totals);

  ScriptedAdProvider* net = nullptr;

  struct Target {
    engine::View* view;
    engine::Vec2 centre;
  };
  std::vector<Target> Targets();
  bool Reaches(const Target& t);

 private:
  void Wait(double seconds);
  void SettleWeb();
  void Script();
  std::string Check();
  std::string Progress(const std::vector<IModeController*>& controllers);

  std::mt19937 m_rng;
  std::deque<std::string> m_trail;
  std::vector<std::string> m_prescribed;  // error lines this step's injected failures cause
  double m_gameSeconds = 0;
  double m_lastProgress = 0;
  double m_longestQuiet = 0;
  std::string m_progress;
  long m_taps = 0;

  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_rng); }
  void Note(std::string action) {
    m_trail.push_back(std::move(action));
    if (m_trail.size() > 60) m_trail.pop_front();
  }
};

// Runs lean towards play, so that most reach the exam within their steps: a
// card is tapped more often than other targets, and the ways out of a run
// (back to the title, back from the start screen) rarely.
double Weight(const std::string& path) {
  if (path.find("ButtonReturnTitle") != std::string::npos || path.find("Header/ButtonBack") != std::string::npos)
    return 0.05;
  if (path.find("Prop_Card") != std::string::npos) return 4;
  return 1;
}

// The touch targets on the screen: active, raycast targets, centre on the
// screen. Whether a tap at the centre reaches one is asked only of the one
// drawn (Reaches): a raycast walks the whole tree.
std::vector<MonkeyWorld::Target> MonkeyWorld::Targets() {
  std::vector<Target> out;
  engine::Vec3 rc[4];
  h->Root()->WorldCorners(rc);
  const float x0 = std::min(rc[0].x, rc[2].x), x1 = std::max(rc[0].x, rc[2].x);
  const float y0 = std::min(rc[0].y, rc[2].y), y1 = std::max(rc[0].y, rc[2].y);
  std::set<engine::View*> seen;
  for (engine::IRaycastable* r : h->FindAll<engine::IRaycastable>()) {
    auto* c = dynamic_cast<engine::Component*>(r);
    if (!c || !r->IsRaycastTarget()) continue;
    engine::View* v = c->GetView();
    if (!v || !v->ActiveInHierarchy() || !seen.insert(v).second) continue;
    engine::Vec3 wc[4];
    v->WorldCorners(wc);
    engine::Vec2 centre = (wc[0].XY() + wc[2].XY()) * 0.5f;
    if (centre.x < x0 || centre.x > x1 || centre.y < y0 || centre.y > y1) continue;
    out.push_back({v, centre});
  }
  return out;
}

// A tap at the target's centre reaches it (nothing covers it), something
// handles it, and a button there is interactable.
bool MonkeyWorld::Reaches(const Target& t) {
  engine::View* hit = engine::Input::Raycast(t.centre);
  if (!hit || (hit != t.view && !hit->IsDescendantOf(t.view))) return false;
  engine::View* handler = engine::Input::HandlerViewFor(hit);
  if (!handler) return false;
  auto* b = handler->GetComponent<engine::Button>();
  return !b || b->IsInteractable();
}

void MonkeyWorld::Wait(double seconds) {
  h->Advance(static_cast<float>(seconds), 1.0f / 30.0f);
  m_gameSeconds += seconds;
}

// The web requests run in real time on the client's worker: let them finish
// (0-second frames, the game clock stands) so a seed replays the same.
void MonkeyWorld::SettleWeb() {
  auto end = std::chrono::steady_clock::now() + 5s;
  while (engine::HttpClient::s().Pending() > 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(1ms);
    h->Step(0);
  }
}

// The outside services' answers for this step, drawn at random.
void MonkeyWorld::Script() {
  while (provider->answers.size() < 2) {
    int r = Roll(10);
    if (r < 7) provider->answers.push_back({{Between(0.1f, 2.0f), 500, "ok"}});
    else if (r == 7) provider->answers.push_back({{Between(0.1f, 2.0f), 1030, "no play"}});
    else if (r == 8) provider->answers.push_back({{Between(0.1f, 2.0f), 1050, "time limit"}});
    else provider->answers.push_back({});  // never answers
  }
  if (!net) return;
  if (net->PendingLoads() > 0) {
    int r = Roll(10);
    if (r < 5) {
      net->FinishLoad();
      Note("ad: loaded");
    } else if (r < 7) {
      const int code = 40000 + Roll(100);
      net->FailLoad(code, "no fill");
      m_prescribed.push_back(AdPositionID::LogTag() + "OnError code:" + std::to_string(code) + ",message:no fill");
      Note("ad: load failed");
    }  // else: never answers (the director's time-out)
  }
  if (net->Showing()) {
    int r = Roll(10);
    if (r < 5) {
      net->FinishVideo(true);
      Note("ad: rewarded");
    } else if (r < 6) {
      net->FinishVideo(false);
      Note("ad: not verified");
    } else if (r < 7) {
      net->SkipVideo();
      Note("ad: skipped");
    } else if (r < 8) {
      net->VideoError(50000 + Roll(100), "playback");
      Note("ad: video error");
    }  // else: still playing
  }
}

// What counts as moving on: the screen, and the node and end of each run state.
std::string MonkeyWorld::Progress(const std::vector<IModeController*>& controllers) {
  std::string p;
  if (MissionBase* m = MissionDirector::CurrentScreen()) p = m->Name;
  for (IModeController* c : controllers)
    if (GameStatus* s = c->Status()) {
      p += ' ';
      p += std::to_string(s->time_index);
      if (s->isEnd) p += 'e';
    }
  return p;
}

std::string MonkeyWorld::Check() {
  const std::vector<IModeController*> controllers = h->FindAll<IModeController>();
  std::vector<const GameStatus*> states = {&GameData::Status()};
  for (IModeController* c : controllers)
    if (GameStatus* s = c->Status()) states.push_back(s);
  for (const GameStatus* s : states)
    if (s->calScore < 0 || s->calScore > kMaxScore) return "score " + std::to_string(s->calScore) + " outside 0..750";
  for (const engine::LogLine& line : h->Log().Lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    auto it = std::find(m_prescribed.begin(), m_prescribed.end(), line.text);
    if (it == m_prescribed.end()) return "error logged: " + line.text;
    m_prescribed.erase(it);
  }
  h->Log().Clear();
  m_prescribed.clear();
  std::string now = Progress(controllers);
  m_longestQuiet = std::max(m_longestQuiet, m_gameSeconds - m_lastProgress);
  if (now != m_progress) {
    m_progress = now;
    m_lastProgress = m_gameSeconds;
  } else if (m_gameSeconds - m_lastProgress > kStallSeconds) {
    return "stalled: no new node, screen or run end for " + std::to_string(int(m_gameSeconds - m_lastProgress)) +
           " s on \"" + now + "\"";
  }
  return "";
}

std::string MonkeyWorld::Run(uint32_t seed, int steps, Totals& totals) {
  // A first launch: an empty save folder, a fresh program.
  std::error_code ec;
  for (auto& f : std::filesystem::directory_iterator(SaveFolder(), ec)) std::filesystem::remove_all(f.path(), ec);
  net = nullptr;
  Boot();
  engine::Random::Seed(seed);
  m_rng.seed(seed);
  m_trail.clear();
  m_gameSeconds = m_lastProgress = m_longestQuiet = 0;
  m_taps = 0;
  m_prescribed.clear();
  h->Log().Clear();
  MissionDirector::s()->Goto<Mission_Logo>();
  m_progress = Progress(h->FindAll<IModeController>());
  std::set<std::string> reached;
  int lastNode = GameData::Status().time_index;
  std::string failure;
  int step = 0;
  for (; step < steps && failure.empty(); ++step) {
    Script();
    int r = Roll(100);
    if (r < 55) {
      std::vector<Target> targets = Targets();
      std::vector<double> weights;
      for (const Target& t : targets) weights.push_back(Weight(t.view->Path()));
      // Drawn by weight among those a tap reaches: one drawn that a tap
      // would not reach is dropped and another drawn.
      std::optional<Target> chosen;
      for (size_t left = targets.size(); left > 0 && !chosen; --left) {
        size_t i = std::discrete_distribution<size_t>(weights.begin(), weights.end())(m_rng);
        if (Reaches(targets[i])) chosen = targets[i];
        weights[i] = 0;
      }
      if (chosen) {
        const Target& t = *chosen;
        Note("tap " + t.view->Path());
        h->TapAt(t.centre);
        ++m_taps;
        m_gameSeconds += 2.0 / 60.0;
      }
      Wait(Between(0.05f, 1.0f));
    } else if (r < 65) {
      engine::Vec2 p{Between(0, 1080), Between(0, 1920)};
      Note("tap at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
      h->TapAt(p);
      ++m_taps;
      m_gameSeconds += 2.0 / 60.0;
      Wait(Between(0.05f, 1.0f));
    } else if (r < 73) {
      engine::Vec2 a{Between(0, 1080), Between(0, 1920)}, b{Between(0, 1080), Between(0, 1920)};
      Note("drag " + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + " to " + std::to_string(int(b.x)) +
           "," + std::to_string(int(b.y)));
      engine::Input::InjectPointerMove(a);
      engine::Input::InjectPointerDown(a);
      for (int k = 1; k <= 6; ++k) {
        h->Step();
        engine::Input::InjectPointerMove(a + (b - a) * (k / 6.0f));
      }
      h->Step();
      engine::Input::InjectPointerUp(b);
      h->Step();
      m_gameSeconds += 8.0 / 60.0;
      Wait(Between(0.05f, 0.5f));
    } else if (r < 75) {
      Note("escape");
      engine::Input::InjectKeyDown(SDLK_ESCAPE);
      h->Step();
      m_gameSeconds += 1.0 / 60.0;
      Wait(Between(0.05f, 0.5f));
    } else {
      float s = Roll(20) == 0 ? Between(10, 40) : Between(0.1f, 3);
      Note("wait " + std::to_string(s));
      Wait(s);
    }
    SettleWeb();
    failure = Check();
    if (MissionBase* m = MissionDirector::CurrentScreen()) reached.insert(m->Name);
    if (WindowDirector* d = WindowDirector::Existing())
      for (const auto& [name, w] : d->Children)
        if (w.Get() && w.Get()->GetView()->ActiveInHierarchy()) reached.insert(name);
    const int node = GameData::Status().time_index;
    if (node > lastNode) totals.nodes += node - lastNode;
    lastNode = node;
    totals.furthestNode = std::max(totals.furthestNode, node);
  }
  totals.runs += 1;
  totals.steps += step;
  totals.taps += m_taps;
  totals.gameSeconds += m_gameSeconds;
  totals.longestQuiet = std::max(totals.longestQuiet, m_longestQuiet);
  for (const std::string& s : reached) ++totals.screensReached[s];
  if (std::getenv("EXAMYEAR_MONKEY_VERBOSE")) {
    std::printf("seed %u ends on \"%s\"\n", seed, Progress(h->FindAll<IModeController>()).c_str());
    for (const std::string& a : m_trail) std::printf("  %s\n", a.c_str());
  }
  if (failure.empty()) return "";
  std::string report = "monkey seed " + std::to_string(seed) + " failed at step " + std::to_string(step) + " (" +
                       std::to_string(m_gameSeconds) + " s of game time): " + failure + "\nlast actions:";
  for (const std::string& a : m_trail) report += "\n  " + a;
  report += "\nreplay: add {" + std::to_string(seed) + ", " + std::to_string(step) + ", \"...\"} to kReplays";
  return report;
}

void PrintTotals(const char* what, uint32_t first, const Totals& t) {
  std::printf("monkey %s: %d runs (seeds %u..%u), %ld steps, %ld taps, %.2f game hours\n", what, t.runs, first,
              first + t.runs - 1, t.steps, t.taps, t.gameSeconds / 3600.0);
  std::string screens;
  for (const auto& [name, n] : t.screensReached) screens += " " + name + "=" + std::to_string(n);
  std::printf("monkey %s: runs reaching each screen:%s\n", what, screens.c_str());
  std::printf("monkey %s: %ld nodes entered, furthest node %d, longest without progress %.0f s\n", what, t.nodes,
              t.furthestNode, t.longestQuiet);
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class Monkey : public MonkeyWorld, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(Monkey, Batch) {
  const uint32_t first = 1 + static_cast<uint32_t>(GetParam() * kRunsPerBatch);
  Totals totals;
  for (int i = 0; i < kRunsPerBatch; ++i) {
    std::string failure = Run(first + i, kSuiteSteps, totals);
    EXPECT_EQ(failure, "");
  }
  PrintTotals("batch", first, totals);
}
INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Range(0, kBatches));

TEST_F(MonkeyWorld, Replays) {
  if (kReplays.empty()) GTEST_SKIP() << "no monkey failure to replay";
  Totals totals;
  for (const Replay& r : kReplays) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(Run(r.seed, r.steps, totals), "");
  }
}

// Found by the monkey: a called screen leaves the screen below it shown (the
// layer's first screen is never hidden), and taps on the start screen's bare
// background reached the title's buttons (the sound switch; the start tap,
// which reset the form). The exam end, called over the game screen, and the
// school list, called over the exam end, had the same gap.
TEST_F(MonkeyWorld, ACalledScreenTakesTheTapsOverTheScreenBelow) {
  Mission_Title* title = MissionDirector::s()->Goto<Mission_Title>();
  ASSERT_TRUE(title);
  h->Advance(0.6f);
  for (const char* called : {"Mission_Start", "Mission_ExamEnd", "Mission_School"}) {
    SCOPED_TRACE(called);
    ASSERT_TRUE(MissionDirector::s()->Call(called));
    h->Advance(0.6f);
    ASSERT_TRUE(title->GetView()->ActiveInHierarchy());
    std::vector<std::string> reachable;
    for (const auto& t : Targets())
      if (Reaches(t) && t.view->Path().find("Mission_Title") != std::string::npos) reachable.push_back(t.view->Path());
    EXPECT_EQ(reachable, std::vector<std::string>{});
    MissionDirector::s()->Return();
    h->Advance(0.6f);
  }
}

// The long run, on demand only (tools/reliability.sh monkey).
TEST_F(MonkeyWorld, OnDemand) {
  const int runs = EnvInt("EXAMYEAR_MONKEY_RUNS", 0);
  if (runs <= 0) GTEST_SKIP() << "set EXAMYEAR_MONKEY_RUNS";
  const int steps = EnvInt("EXAMYEAR_MONKEY_STEPS", kSuiteSteps);
  const uint32_t first = static_cast<uint32_t>(EnvInt("EXAMYEAR_MONKEY_SEED", 1));
  Totals totals;
  int failures = 0;
  for (int i = 0; i < runs; ++i) {
    std::string failure = Run(first + i, steps, totals);
    if (!failure.empty()) {
      ++failures;
      ADD_FAILURE() << failure;
    }
  }
  PrintTotals("on demand", first, totals);
  std::printf("monkey on demand: %d failed runs\n", failures);
}
