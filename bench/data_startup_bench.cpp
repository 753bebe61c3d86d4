// Start-up of the data service (the sixteen tables, the content check and
// the save file) beside reading the same files' bytes alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log/Log.h"
#include "engine/platform/AllocatorSetting.h"
#include "engine/scene/Scene.h"
#include "examyear/run/GameData.h"
#include "examyear/data/GamePath.h"
#include "examyear/app/Boot.h"
#include "examyear/core/GameManager.h"
#include "examyear/run/ContentCheck.h"
#include "examyear/data/DataManager.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/ResourcePaths.h"

namespace fs = std::filesystem;

// The program's data steps on a root under `parent`: the save folder and the
// data service (what a start-up runs between the project and audio).
inline GameManager* StartDataService(engine::View& parent) {
  GameManager* root = parent.AddComponent<GameManager>();
  root->RunStartup(GameStartupSteps({.project = false, .audio = false}));
  return root;
}

namespace {

const char* const kTables[] = {"audio_bgm",     "audio_se",      "data_vocab",    "data_surname",
                               "data_profile",  "data_province", "data_request",  "data_mode",
                               "data_res",      "data_timenode", "data_timeline", "data_buff",
                               "data_effect",   "data_task",     "data_rank",     "univcfg_univ"};

struct Env {
  Env() {
    // The program's own allocator setting, as main makes it (unless the
    // variable below asks for glibc's defaults, for the comparison).
    if (!std::getenv("EXAMYEAR_BENCH_DEFAULT_MALLOC")) engine::ApplyAllocatorSetting();
    engine::Log::SetQuiet(true);
    // The save folder is found the way the game finds it (SDL's preference
    // path, asked once), under a private data home.
    fs::path dir = fs::temp_directory_path() / "examyear_bench_data";
    fs::create_directories(dir);
    unsetenv("EXAMYEAR_DATA_DIR");
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // Make sure the save file exists, as on every start but the first.
    engine::Scene scene;
    StartDataService(*scene.Root());
    for (const char* t : kTables) files.push_back(ResourcePaths::Resolve(std::string("GameData/") + t, ".json").string());
    files.push_back(DataManager::SavefilePath("save_status.json"));
  }
  std::vector<std::string> files;
};
Env& TheEnv() {
  static Env env;
  return env;
}

// The bare read: the 17 files' bytes read the way the service reads them
// (one open, fstat and read into a string of the file's size), nothing else.
void BM_ReadTableBytes(benchmark::State& state) {
  Env& env = TheEnv();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (auto& f : env.files) {
      std::string text = ResourceManager::ReadTextFile(f);
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadTableBytes)->Unit(benchmark::kMicrosecond);

// The same bytes through std::ifstream into a std::stringstream: the bare
// read that earlier figures were measured against (slower than the service's
// own read, so it flattered the ratio).
void BM_ReadTableBytesStream(benchmark::State& state) {
  Env& env = TheEnv();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (auto& f : env.files) {
      std::ifstream in(f, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      std::string text = std::move(s).str();
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadTableBytesStream)->Unit(benchmark::kMicrosecond);

void BM_DataServiceStartup(benchmark::State& state) {
  TheEnv();
  for (auto _ : state) {
    engine::Scene scene;
    GameManager* root = StartDataService(*scene.Root());
    if (!root->StartupOk()) state.SkipWithError(root->StartupError().c_str());
    benchmark::DoNotOptimize(GameData::GetData<UnivCfg_Univ>().Dict.size());
  }
}
BENCHMARK(BM_DataServiceStartup)->Unit(benchmark::kMicrosecond);

// The start-up against the bare read: each iteration takes one bare read
// and then one start-up (without its tear-down), so both meet the same
// machine at the same moment; counters: the medians of each over the
// iterations, in microseconds, and their ratio.
void BM_StartupAgainstBareRead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Env& env = TheEnv();
  std::vector<double> bare, startup;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (auto& f : env.files) {
      std::string text = ResourceManager::ReadTextFile(f);
      benchmark::DoNotOptimize(text.data());
    }
    auto t1 = Clock::now();
    auto scene = std::make_unique<engine::Scene>();
    auto t2 = Clock::now();
    GameManager* root = StartDataService(*scene->Root());
    auto t3 = Clock::now();
    if (!root->StartupOk()) state.SkipWithError(root->StartupError().c_str());
    scene.reset();
    bare.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    startup.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  double b = median(bare), u = median(startup);
  state.counters["bare_us"] = b;
  state.counters["startup_us"] = u;
  state.counters["ratio"] = u / b;
}
BENCHMARK(BM_StartupAgainstBareRead)->Unit(benchmark::kMicrosecond);

// The same start-up timed from the root's creation to its return, leaving
// out the scene's tear-down (every record freed), which the loop above pays
// at the end of each iteration and a real start never does.
void BM_DataServiceStartupNoTeardown(benchmark::State& state) {
  TheEnv();
  for (auto _ : state) {
    auto scene = std::make_unique<engine::Scene>();
    auto start = std::chrono::steady_clock::now();
    GameManager* root = StartDataService(*scene->Root());
    auto end = std::chrono::steady_clock::now();
    if (!root->StartupOk()) state.SkipWithError(root->StartupError().c_str());
    benchmark::DoNotOptimize(GameData::GetData<UnivCfg_Univ>().Dict.size());
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    scene.reset();
  }
}
BENCHMARK(BM_DataServiceStartupNoTeardown)->UseManualTime()->Unit(benchmark::kMicrosecond);


// The start-up with the tables loaded side by side: the experiment behind
// the figures in docs/BENCHMARKS.md, kept here because it was not taken into
// GameData. Each table is read and mapped on one of `threads` threads (the
// calling one among them, taking tables by an atomic index, the biggest
// first), then the tables are entered in registration order and the rest of
// GameData::Init runs as usual.
struct TableJob {
  std::unique_ptr<IData> (*load)();
  void (*enter)(GameManager&, std::unique_ptr<IData>);
  std::unique_ptr<IData> table;
  std::exception_ptr error;
};
template <class T>
TableJob Job() {
  return {[]() -> std::unique_ptr<IData> {
            auto t = std::make_unique<Datafile<T>>(LowerTypeName<T>());
            t->Load();
            return t;
          },
          [](GameManager& root, std::unique_ptr<IData> t) {
            root.AddData(std::unique_ptr<Datafile<T>>(static_cast<Datafile<T>*>(t.release())));
          },
          nullptr, nullptr};
}
void RegisterDatasSideBySide(GameManager& root, int threads) {
  TableJob jobs[] = {Job<Audio_BGM>(),    Job<Audio_SE>(),      Job<Data_Vocab>(),    Job<Data_Surname>(),
                     Job<Data_Profile>(), Job<Data_Province>(), Job<Data_Request>(),  Job<Data_Mode>(),
                     Job<Data_Res>(),     Job<Data_TimeNode>(), Job<Data_TimeLine>(), Job<Data_Buff>(),
                     Job<Data_Effect>(),  Job<Data_Task>(),     Job<Data_Rank>(),     Job<UnivCfg_Univ>()};
  // Universities, buffs, time nodes and effects first: the biggest files.
  const size_t order[] = {15, 11, 9, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14};
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < std::size(order);) {
      TableJob& job = jobs[order[k]];
      try {
        job.table = job.load();
      } catch (...) {
        job.error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  for (TableJob& job : jobs) {
    if (job.error) std::rethrow_exception(job.error);
    job.enter(root, std::move(job.table));
  }
}

// The argument is the number of threads loading the tables; with 1 this is
// BM_DataServiceStartup through the bench's own loader.
void BM_DataServiceStartupSideBySide(benchmark::State& state) {
  TheEnv();
  int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    engine::Scene scene;
    GameManager* root = scene.Root()->AddComponent<GameManager>();
    DataManager::CheckSavefileDir();
    RegisterDatasSideBySide(*root, threads);
    ContentCheck::Report report = ContentCheck::Check(ContentCheck::Tables::FromRegistry(*root));
    if (!report.Ok()) state.SkipWithError("the content check failed");
    GameData::RegisterSaves(*root);
    GameData::Status() = GameStatus{};
    benchmark::DoNotOptimize(GameData::GetData<UnivCfg_Univ>().Dict.size());
  }
}
BENCHMARK(BM_DataServiceStartupSideBySide)->ArgName("threads")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_LoadTablesSideBySide(benchmark::State& state) {
  TheEnv();
  int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    engine::Scene scene;
    GameManager* root = scene.Root()->AddComponent<GameManager>();
    RegisterDatasSideBySide(*root, threads);
    benchmark::DoNotOptimize(root);
  }
}
BENCHMARK(BM_LoadTablesSideBySide)->ArgName("threads")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// Breakdown of the start-up: the tables alone, the content check alone, the
// save file alone.
void BM_LoadTablesOnly(benchmark::State& state) {
  TheEnv();
  for (auto _ : state) {
    engine::Scene scene;
    GameManager* root = scene.Root()->AddComponent<GameManager>();
    GameData::RegisterDatas(*root);
    benchmark::DoNotOptimize(root);
  }
}
BENCHMARK(BM_LoadTablesOnly)->Unit(benchmark::kMicrosecond);

// One start-up's phases timed in place, in the order the service runs them
// (counters: microseconds a start-up): the tables' reads, their mapping, the
// content check, the save file, the tear-down.
template <class T>
void TimedTable(GameManager& root, double& read, double& map) {
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  std::string file;
  std::string text = ResourceManager::ReadTextResource(std::string(GamePath::DatafilePath) + LowerTypeName<T>(), &file);
  auto t1 = Clock::now();
  auto table = std::make_unique<Datafile<T>>(LowerTypeName<T>());
  table->LoadFromText(text, file);
  root.AddData(std::move(table));
  auto t2 = Clock::now();
  read += std::chrono::duration<double, std::micro>(t1 - t0).count();
  map += std::chrono::duration<double, std::micro>(t2 - t1).count();
}
void BM_StartupPhases(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto us = [](auto a, auto b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
  TheEnv();
  double read = 0, map = 0, univRead = 0, univMap = 0, check = 0, save = 0, teardown = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<engine::Scene>();
    GameManager* root = scene->Root()->AddComponent<GameManager>();
    DataManager::CheckSavefileDir();
    TimedTable<Audio_BGM>(*root, read, map);
    TimedTable<Audio_SE>(*root, read, map);
    TimedTable<Data_Vocab>(*root, read, map);
    TimedTable<Data_Surname>(*root, read, map);
    TimedTable<Data_Profile>(*root, read, map);
    TimedTable<Data_Province>(*root, read, map);
    TimedTable<Data_Request>(*root, read, map);
    TimedTable<Data_Mode>(*root, read, map);
    TimedTable<Data_Res>(*root, read, map);
    TimedTable<Data_TimeNode>(*root, read, map);
    TimedTable<Data_TimeLine>(*root, read, map);
    TimedTable<Data_Buff>(*root, read, map);
    TimedTable<Data_Effect>(*root, read, map);
    TimedTable<Data_Task>(*root, read, map);
    TimedTable<Data_Rank>(*root, read, map);
    TimedTable<UnivCfg_Univ>(*root, univRead, univMap);
    auto t0 = Clock::now();
    ContentCheck::Report report = ContentCheck::Check(ContentCheck::Tables::FromRegistry(*root));
    if (!report.Ok()) state.SkipWithError("the content check failed");
    auto t1 = Clock::now();
    GameData::RegisterSaves(*root);
    GameData::Status() = GameStatus{};
    auto t2 = Clock::now();
    scene.reset();
    auto t3 = Clock::now();
    check += us(t0, t1);
    save += us(t1, t2);
    teardown += us(t2, t3);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["read"] = read / n;
  state.counters["map"] = map / n;
  state.counters["univ_read"] = univRead / n;
  state.counters["univ_map"] = univMap / n;
  state.counters["check"] = check / n;
  state.counters["save"] = save / n;
  state.counters["teardown"] = teardown / n;
}
BENCHMARK(BM_StartupPhases)->Unit(benchmark::kMicrosecond);

void BM_ContentCheckOnly(benchmark::State& state) {
  TheEnv();
  engine::Scene scene;
  GameManager* root = scene.Root()->AddComponent<GameManager>();
  GameData::RegisterDatas(*root);
  auto tables = ContentCheck::Tables::FromRegistry(*root);
  for (auto _ : state) benchmark::DoNotOptimize(ContentCheck::Check(tables).issues.size());
}
BENCHMARK(BM_ContentCheckOnly)->Unit(benchmark::kMicrosecond);

void BM_SaveFileOnly(benchmark::State& state) {
  TheEnv();
  for (auto _ : state) benchmark::DoNotOptimize(DataManager::Load<Save_Status>("save_status.json").record_score);
}
BENCHMARK(BM_SaveFileOnly)->Unit(benchmark::kMicrosecond);

// The tables mapped from text already in memory: the parsing alone.
void BM_ParseTablesInMemory(benchmark::State& state) {
  Env& env = TheEnv();
  std::vector<std::string> texts;
  for (size_t i = 0; i < 16; ++i) texts.push_back(ResourceManager::ReadTextFile(env.files[i]));
  for (auto _ : state) {
    ContentCheck::Tables t;
    Datafile<Audio_BGM> bgm("audio_bgm");
    Datafile<Audio_SE> se("audio_se");
    Datafile<Data_Vocab> vocab("data_vocab");
    Datafile<Data_Surname> surname("data_surname");
    Datafile<Data_Profile> profile("data_profile");
    Datafile<Data_Province> province("data_province");
    Datafile<Data_Request> request("data_request");
    Datafile<Data_Mode> mode("data_mode");
    Datafile<Data_Res> res("data_res");
    Datafile<Data_TimeNode> timenode("data_timenode");
    Datafile<Data_TimeLine> timeline("data_timeline");
    Datafile<Data_Buff> buff("data_buff");
    Datafile<Data_Effect> effect("data_effect");
    Datafile<Data_Task> task("data_task");
    Datafile<Data_Rank> rank("data_rank");
    Datafile<UnivCfg_Univ> univ("univcfg_univ");
    bgm.LoadFromText(texts[0]);
    se.LoadFromText(texts[1]);
    vocab.LoadFromText(texts[2]);
    surname.LoadFromText(texts[3]);
    profile.LoadFromText(texts[4]);
    province.LoadFromText(texts[5]);
    request.LoadFromText(texts[6]);
    mode.LoadFromText(texts[7]);
    res.LoadFromText(texts[8]);
    timenode.LoadFromText(texts[9]);
    timeline.LoadFromText(texts[10]);
    buff.LoadFromText(texts[11]);
    effect.LoadFromText(texts[12]);
    task.LoadFromText(texts[13]);
    rank.LoadFromText(texts[14]);
    univ.LoadFromText(texts[15]);
    benchmark::DoNotOptimize(univ.Dict.size());
  }
}
BENCHMARK(BM_ParseTablesInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
