// Cold start of the game program, headless, from exec to its exit, beside
// the minimal SDL2 program (bench/ref/minimal_cjk.cpp: dummy driver,
// software renderer at 1080 x 1920, the same CJK face, one line drawn).
// Each iteration starts the two processes one after the other.
// - BM_ColdStart: the program (EXAMYEAR_PROGRAM, or build/examyear beside
//   this benchmark's folder) with --headless --exit-after-first-frame: exec
//   to its first presented frame (the project with the screen move's cover).
// - BM_ColdStartFirstScreen: the same with --exit-after-first-screen: exec
//   to the first frame that shows the first screen, on the real clock, so
//   it includes the move's 0.4 s wait behind the cover.
// - BM_ColdStartStandIn: this program run as "--first-frame", the engine
//   alone (App::Init headless, a picture, a bold title and two lines of CJK
//   text, one frame drawn and presented).
// Reported: both times and their ratio (target for BM_ColdStart: at most 1.5).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Runs a program with fixed arguments and returns its wall time in seconds,
// or a negative number when it could not run or failed.
double TimeRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  // The child's output goes nowhere (the game logs as it starts).
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

std::string Program() {
  if (const char* program = std::getenv("EXAMYEAR_PROGRAM")) return program;
  return (SelfDir().parent_path() / "examyear").string();
}

// Times `engine` against the minimal program, interleaved.
void Pair(benchmark::State& state, const std::vector<std::string>& engine) {
  std::optional<FontFace> face = Fonts::Face(false);
  if (!face) {
    state.SkipWithError("no CJK font");
    return;
  }
  std::vector<std::string> minimal = {(SelfDir() / "ref_minimal_cjk").string(), face->path,
                                      std::to_string(face->index)};
  double sumEngine = 0, sumMinimal = 0;
  int n = 0;
  for (auto _ : state) {
    double m = TimeRun(minimal), e = TimeRun(engine);
    if (m < 0 || e < 0) {
      state.SkipWithError("a child process failed");
      return;
    }
    state.SetIterationTime(e);
    sumEngine += e;
    sumMinimal += m;
    ++n;
  }
  if (n == 0) return;
  state.counters["engine_ms"] = sumEngine / n * 1000;
  state.counters["minimal_ms"] = sumMinimal / n * 1000;
  state.counters["ratio"] = sumEngine / sumMinimal;
}
void BM_ColdStart(benchmark::State& state) { Pair(state, {Program(), "--headless", "--exit-after-first-frame"}); }
void BM_ColdStartFirstScreen(benchmark::State& state) {
  Pair(state, {Program(), "--headless", "--exit-after-first-screen"});
}
void BM_ColdStartStandIn(benchmark::State& state) {
  Pair(state, {fs::read_symlink("/proc/self/exe").string(), "--first-frame"});
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColdStartFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartStandIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) return FirstFrame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
