// Cold start of the game program beside the minimal SDL2 program
// (bench/ref/minimal_cjk.cpp: the same CJK face, one line drawn and
// presented; headless a software renderer at 1080 x 1920, in a window a
// 540 x 960 window with the accelerated renderer). Each iteration starts
// the two processes one after the other. Both print when the frame that
// counts was presented (steady clock), so both are timed from exec to that
// frame, not to their exit.
// - BM_ColdStart: the program (EXAMYEAR_PROGRAM, or build/examyear beside
//   this benchmark's folder) with --headless --exit-after-first-frame: exec
//   to the exit after its first frame (the project with the move's cover,
//   black); the reference to its exit too.
// - BM_ColdStartFirstScreen: --exit-after-first-screen, headless: exec to
//   the first frame that shows the first screen (the logo), on the real
//   clock, so it includes the move's 0.4 s wait behind the cover.
// - BM_ColdStartGameScreen, BM_ColdStartGameScreenWindow: the same for the
//   game screen (--game: straight into a run), headless and in a window
//   (needs a display: Xvfb), with the frame that shows the screen and the
//   ten after it timed on the game's main thread (--frames-after 10).
//   The window's renderer is the program's own choice; ../opengl and
//   ../software run it with EXAMYEAR_RENDERER set to that path, in the
//   same session (the reference keeps the accelerated renderer).
// - BM_ColdStartStandIn: this program run as "--first-frame", the engine
//   alone (App::Init headless, a picture, a bold title and two lines of CJK
//   text, one frame drawn and presented).
// Before the timed runs of a screen, one run saves the frame that shows it
// (--screenshot) and its pixels are checked: "content" is the share of
// pixels that are not black (the cover is black); under 1 % the benchmark
// fails, as it would be timing the cover.
// Reported: the mean times (ms) and their ratio; for the game screen the
// medians over the iterations of each of the eleven frames' main-thread
// time (reveal_ms, f01_ms ... f10_ms) and of the slowest of them (worst_ms),
// and the CPU time the main thread spent in the first and the slowest
// (reveal_cpu_ms, worst_cpu_ms); and of the slowest frame behind the cover
// after the first (cover_worst_ms, cover_worst_cpu_ms: where the audio
// device opened on the main thread).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Image.h"

extern char** environ;
using namespace engine;
namespace fs = std::filesystem;

namespace {

// A line of text as a textured quad at its native size.
struct Line : Graphic {
  TexturePtr texture;
  void Draw(DrawContext& ctx) override { ctx.DrawLocalQuad(texture.get(), ctx.localRect, 0, 0, 1, 1, color); }
};

// The start of a screen: an avatar picture, a title in bold and two lines
// of text, one frame drawn and presented.
int FirstFrame() {
  Log::SetQuiet(true);
  App app;
  AppConfig cfg;
  cfg.headless = true;
  cfg.exitAfterFirstFrame = true;
  if (!app.Init(cfg)) return 1;
  View* root = app.GetScene().Root();
  View* avatar = root->CreateChild("Avatar");
  avatar->Rect().Place({0, 0}, {300, 300}, {390, 1300});
  avatar->AddComponent<Image>()->sprite = Assets::Sprite("Textures/Profiles/ui_profile_default");
  Font* font = Fonts::Get(48, false);
  Font* bold = Fonts::Get(64, true);
  if (!font || !bold) return 1;
  const char* lines[] = {"高考倒计时 100 天", "选择三张卡牌", "开始游戏"};
  for (int i = 0; i < 3; ++i) {
    TexturePtr t = TextCache::Get(i == 0 ? bold : font, lines[i]);
    if (!t) return 1;
    View* v = root->CreateChild(lines[i]);
    v->Rect().Place({0, 0}, {t->designWidth, t->designHeight}, {100, 1000.0f - i * 120});
    v->AddComponent<Line>()->texture = t;
  }
  return app.Run();
}

fs::path SelfDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

double Steady() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// One run of a program: wall time from exec to its exit and, when it said
// so on its output, to the frame that counts; the frames it timed.
struct RunResult {
  bool ok = false;
  double exit = -1;   // seconds
  double shown = -1;  // seconds, -1 when not printed
  std::vector<double> frameMs;
  std::vector<double> frameCpuMs;  // the main thread's CPU time of each
  double coverMs = -1, coverCpuMs = -1;  // the slowest frame before the screen showed
};

// Runs a program with fixed arguments, its output read through a pipe
// (stderr goes nowhere: the game logs as it starts).
RunResult TimeRun(const std::vector<std::string>& args) {
  RunResult r;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const double start = Steady();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  }
  close(out[0]);
  if (spawned != 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.exit = Steady() - start;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // "... at steady N ns" and "frame K after the first screen: X ms".
  for (size_t at = 0; at < text.size();) {
    size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(at, eol - at);
    at = eol + 1;
    long long ns = 0;
    double ms = 0;
    size_t k = 0;
    if (size_t p = line.find("at steady "); p != std::string::npos && std::sscanf(line.c_str() + p, "at steady %lld ns", &ns) == 1)
      r.shown = double(ns) * 1e-9 - start;
    double cpu = 0;
    if (std::sscanf(line.c_str(), "examyear: slowest frame between the first and it: %lf ms main thread (%lf ms cpu)", &ms, &cpu) == 2)
      r.coverMs = ms, r.coverCpuMs = cpu;
    if (std::sscanf(line.c_str(), "examyear: frame %zu after the first screen: %lf ms main thread (%lf ms cpu)", &k, &ms,
                    &cpu) == 3) {
      r.frameMs.push_back(ms);
      r.frameCpuMs.push_back(cpu);
    }
  }
  return r;
}

std::string Program() {
  if (const char* program = std::getenv("EXAMYEAR_PROGRAM")) return program;
  return (SelfDir().parent_path() / "examyear").string();
}

// The share of pixels of a saved frame that are not black; -1 when it
// cannot be read.
double ContentShare(const std::string& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  size_t lit = 0;
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (std::max({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]}) > 2) ++lit;
  }
  const double share = double(lit) / (double(s->w) * s->h);
  SDL_FreeSurface(s);
  return share;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct PairSetup {
  std::vector<std::string> engine;  // the program and its arguments
  bool window = false;              // the reference opens a window too
  bool checkContent = false;        // save the frame timed once and read its pixels
  bool timeFrames = false;          // and time it and the ten frames after it
  const char* renderer = nullptr;   // EXAMYEAR_RENDERER for the program ("" unset)
};

// EXAMYEAR_RENDERER as a run asks, put back as it was afterwards.
struct RendererEnvironment {
  explicit RendererEnvironment(const char* value) {
    if (const char* was = std::getenv(kVariable)) m_was = was;
    if (value && *value)
      setenv(kVariable, value, 1);
    else if (value)
      unsetenv(kVariable);
  }
  ~RendererEnvironment() {
    if (m_was)
      setenv(kVariable, m_was->c_str(), 1);
    else
      unsetenv(kVariable);
  }
  static constexpr const char* kVariable = "EXAMYEAR_RENDERER";
  std::optional<std::string> m_was;
};

// Times the engine against the minimal program, interleaved.
void Pair(benchmark::State& state, const PairSetup& setup) {
  if (setup.window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under Xvfb (Xvfb :99 -screen 0 1280x2000x24 &, DISPLAY=:99)");
    return;
  }
  std::optional<FontFace> face = Fonts::Face(false);
  if (!face) {
    state.SkipWithError("no CJK font");
    return;
  }
  std::vector<std::string> minimal = {(SelfDir() / "ref_minimal_cjk").string(), face->path,
                                      std::to_string(face->index)};
  if (setup.window) minimal.push_back("window");
  const RendererEnvironment rendererAsked(setup.renderer);
  if (setup.checkContent) {
    // The frame that shows the screen: the program stops at it and saves it.
    std::vector<std::string> shot = setup.engine;
    const std::string png = (fs::temp_directory_path() / ("coldstart_" + std::to_string(getpid()) + ".png")).string();
    shot.push_back("--screenshot");
    shot.push_back(png);
    const bool ran = TimeRun(shot).ok;
    const double share = ran ? ContentShare(png) : -1;
    fs::remove(png);
    state.counters["content"] = share;
    if (share < 0.01) {
      state.SkipWithError(share < 0 ? "the frame that shows the screen could not be saved or read"
                                    : "the frame timed shows no content (under 1 % of its pixels lit)");
      return;
    }
  }
  std::vector<std::string> engine = setup.engine;
  if (setup.timeFrames) engine.insert(engine.end(), {"--frames-after", "10"});
  std::vector<double> engineTimes, minimalTimes;
  std::vector<std::vector<double>> frames, cpus;
  std::vector<double> cover, coverCpu;
  for (auto _ : state) {
    RunResult m = TimeRun(minimal), e = TimeRun(engine);
    if (!m.ok || !e.ok) {
      state.SkipWithError("a child process failed");
      return;
    }
    const double et = e.shown >= 0 ? e.shown : e.exit, mt = m.shown >= 0 && e.shown >= 0 ? m.shown : m.exit;
    state.SetIterationTime(et);
    engineTimes.push_back(et);
    minimalTimes.push_back(mt);
    if (!e.frameMs.empty()) frames.push_back(e.frameMs), cpus.push_back(e.frameCpuMs);
    if (e.coverMs >= 0) cover.push_back(e.coverMs), coverCpu.push_back(e.coverCpuMs);
  }
  if (engineTimes.empty()) return;
  double se = 0, sm = 0;
  for (double t : engineTimes) se += t;
  for (double t : minimalTimes) sm += t;
  state.counters["engine_ms"] = se / double(engineTimes.size()) * 1000;
  state.counters["minimal_ms"] = sm / double(minimalTimes.size()) * 1000;
  state.counters["ratio"] = se / sm;
  if (frames.empty()) return;
  size_t n = frames.front().size();
  for (const auto& f : frames) n = std::min(n, f.size());
  std::vector<double> worst;
  for (const auto& f : frames) worst.push_back(*std::max_element(f.begin(), f.begin() + long(n)));
  for (size_t k = 0; k < n; ++k) {
    std::vector<double> col;
    for (const auto& f : frames) col.push_back(f[k]);
    char name[32];
    if (k == 0)
      std::snprintf(name, sizeof name, "reveal_ms");
    else
      std::snprintf(name, sizeof name, "f%02zu_ms", k);
    state.counters[name] = Median(col);
  }
  state.counters["worst_ms"] = Median(worst);
  // The same in CPU time of the main thread (less shaken by a loaded machine).
  std::vector<double> revealCpu, worstCpu;
  for (const auto& c : cpus) {
    revealCpu.push_back(c.front());
    worstCpu.push_back(*std::max_element(c.begin(), c.begin() + long(std::min(n, c.size()))));
  }
  state.counters["reveal_cpu_ms"] = Median(revealCpu);
  state.counters["worst_cpu_ms"] = Median(worstCpu);
  if (!cover.empty()) {
    state.counters["cover_worst_ms"] = Median(cover);
    state.counters["cover_worst_cpu_ms"] = Median(coverCpu);
  }
}
void BM_ColdStart(benchmark::State& state) { Pair(state, {{Program(), "--headless", "--exit-after-first-frame"}}); }
void BM_ColdStartFirstScreen(benchmark::State& state) {
  Pair(state, {{Program(), "--headless", "--exit-after-first-screen"}, false, true});
}
void BM_ColdStartGameScreen(benchmark::State& state) {
  Pair(state, {{Program(), "--headless", "--game", "--exit-after-first-screen"}, false, true, true});
}
void BM_ColdStartGameScreenWindow(benchmark::State& state) {
  Pair(state, {{Program(), "--game", "--exit-after-first-screen"}, true, true, true});
}
void BM_ColdStartGameScreenWindowPath(benchmark::State& state, const char* renderer) {
  Pair(state, {{Program(), "--game", "--exit-after-first-screen"}, true, true, true, renderer});
}
void BM_ColdStartStandIn(benchmark::State& state) {
  Pair(state, {{fs::read_symlink("/proc/self/exe").string(), "--first-frame"}});
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColdStartFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartGameScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartGameScreenWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_ColdStartGameScreenWindowPath, opengl, "opengl")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_ColdStartGameScreenWindowPath, software, "software")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartStandIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) return FirstFrame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
