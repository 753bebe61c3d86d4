// The school list and the certificate against an ordinary frame of their
// own screen, in one run. A frame is App::Step with drawing, on the headless
// software renderer at 1080 x 1920.
//
// - Opening: the school list called over the exam end (32 filter options,
//   every school of the table walked, five lines built), first and second
//   time; the figure is the slowest frame from the call until the screen is
//   shown, against the ordinary frame of the shown list.
// - Page turn and province tap: the frame in which the call is made.
// - Certificate picture: CertificatePicture::Save of the open certificate,
//   in drawn frames of the settled certificate window.
// Each iteration builds a fresh world; a figure is the median over them.
// The counters carry the ratios (targets: opening second <= 2, page and
// province <= 1.5, picture <= 3 frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/random/Random.h"
#include "engine/testing/Harness.h"
#include "examyear/app/Boot.h"
#include "examyear/core/GameManager.h"
#include "examyear/data/Settings.h"
#include "examyear/exam/CertificatePicture.h"
#include "examyear/exam/Controller_School.h"
#include "examyear/exam/Mission_ExamEnd.h"
#include "examyear/exam/Mission_School.h"
#include "examyear/exam/Window_Graduate.h"
#include "examyear/run/GameData.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/WindowDirector.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kIterations = 5;
constexpr int kOrdinaryFrames = 9;

double Ms(std::function<void()> f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Ordinary(engine::testing::Harness& h) {
  std::vector<double> f;
  for (int i = 0; i < kOrdinaryFrames; ++i) f.push_back(Ms([&] { h.Step(kFrame, true); }));
  return Median(f);
}
// The slowest drawn frame of a screen move, from its call until it is shown.
double SlowestOfMove(engine::testing::Harness& h, std::function<void()> move) {
  double slowest = Ms([&] {
    move();
    h.Step(kFrame, true);
  });
  for (float t = kFrame; t < 0.6f; t += kFrame) slowest = std::max(slowest, Ms([&] { h.Step(kFrame, true); }));
  return slowest;
}

struct Figures {
  std::vector<double> first, second, page, province, picture;
};

void OneWorld(Figures& out) {
  fs::path data = fs::temp_directory_path() / ("examyear_exam_bench_" + std::to_string(::getpid()));
  fs::remove_all(data);
  setenv("EXAMYEAR_DATA_DIR", data.c_str(), 1);
  {
    engine::testing::Harness h;
    h.Boot();
    Settings::Reload();
    RegisterGameLayouts();
    CreateGameRoot(h.Root(), {.audio = false});
    engine::Random::Seed(5);
    GameStatus& s = GameData::Status();
    s.Clear();
    s.playerName = "林小满";
    s.calScore = 460;
    MissionDirector::s()->Goto<Mission_ExamEnd>();
    h.Advance(1.0f);
    s.rankStar = 3;  // the grade with the most schools
    MissionDirector* d = MissionDirector::s();
    double first = SlowestOfMove(h, [&] { d->Call<Mission_School>()->Start(s); });
    double listFrame = Ordinary(h);
    out.first.push_back(first / listFrame);
    SlowestOfMove(h, [&] { d->Return(); });
    h.Advance(0.5f);
    s.rankStar = 3;
    double second = SlowestOfMove(h, [&] { d->Call<Mission_School>()->Start(s); });
    listFrame = Ordinary(h);
    out.second.push_back(second / listFrame);

    auto* school = dynamic_cast<Mission_School*>(MissionDirector::CurrentScreen());
    Controller_School* c = school->Con();
    out.page.push_back(Ms([&] {
                         c->PageNext();
                         h.Step(kFrame, true);
                       }) /
                       listFrame);
    c->OpenFilterRegion();
    h.Advance(0.3f);
    double filterFrame = Ordinary(h);
    out.province.push_back(Ms([&] {
                             c->OnFilterButton("江苏");
                             h.Step(kFrame, true);
                           }) /
                           filterFrame);
    c->CloseFilterRegion();
    h.Advance(0.3f);

    Window_Graduate* cert = WindowDirector::s()->Open<Window_Graduate>();
    cert->Start(GameData::Status());
    cert->SetData("南京大学");
    h.Advance(1.0f);
    double certFrame = Ordinary(h);
    out.picture.push_back(Ms([&] { CertificatePicture::Save(cert->ref_cover.Get(), 1717900000); }) / certFrame);
  }
  unsetenv("EXAMYEAR_DATA_DIR");
  fs::remove_all(data);
}

void BM_SchoolListAndCertificate(benchmark::State& state) {
  Figures f;
  for (auto _ : state)
    for (int i = 0; i < kIterations; ++i) OneWorld(f);
  state.counters["open_first_x"] = Median(f.first);
  state.counters["open_second_x"] = Median(f.second);
  state.counters["page_turn_x"] = Median(f.page);
  state.counters["province_tap_x"] = Median(f.province);
  state.counters["picture_frames"] = Median(f.picture);
}
BENCHMARK(BM_SchoolListAndCertificate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
