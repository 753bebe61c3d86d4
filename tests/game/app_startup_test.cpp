// Start-up of the data service on the root, the service singletons, the
// screen check and the text blackboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "examyear/app/Boot.h"
#include "examyear/run/GameData.h"
#include "examyear/core/GameManager.h"
#include "examyear/util/Singleton.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace {

// A fresh persistent data folder, and optionally a resource root of copied tables.
struct StartupEnv {
  // The process id in the names keeps test programs that run side by side out of each other's
  // folders.
  fs::path dataDir = fs::temp_directory_path() / ("examyear_startup_data_" + std::to_string(::getpid()));
  fs::path resDir = fs::temp_directory_path() / ("examyear_startup_res_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, then points the game at the
  // data folder. An env has to be made before the root starts, or start-up would use another save
  // folder.
  StartupEnv() {
    fs::remove_all(dataDir);
    fs::remove_all(resDir);
    setenv("EXAMYEAR_DATA_DIR", dataDir.c_str(), 1);
  }
  // Tests declare the env before their scene, so this runs after the scene is gone and no root is
  // left using the folders it deletes. Unsetting the resource variable does no harm when
  // CopyTables was not called.
  ~StartupEnv() {
    TestFolders::RestoreDataDir();
    unsetenv("EXAMYEAR_RESOURCES");
    fs::remove_all(dataDir);
    fs::remove_all(resDir);
  }
  // Copies the shipped tables first and the generated ones after them, skipping names already
  // present, so a shipped table wins over a generated one of the same name. Tests can then break
  // or move tables in the copy and leave the real ones untouched.
  void CopyTables() {
    fs::create_directories(resDir / "GameData");
    for (const fs::path& dir : {fs::path(EXAMYEAR_RESOURCE_DIR) / "GameData", fs::path(EXAMYEAR_GENERATED_DIR) / "GameData"})
      if (fs::is_directory(dir))
        for (auto& e : fs::directory_iterator(dir))
          if (!fs::exists(resDir / "GameData" / e.path().filename()))
            fs::copy_file(e.path(), resDir / "GameData" / e.path().filename());
    setenv("EXAMYEAR_RESOURCES", resDir.c_str(), 1);
  }
};

// A root under the scene with the game's data steps (the save folder, the
// data service): what the program runs between the project and audio.
GameManager* StartRoot(engine::Scene& scene) {
  // With project and audio off and no first screen given, only the "save folder" and "data" steps
  // run. The result is not asserted here because some callers expect start-up to fail; they read
  // StartupOk or StartupError themselves.
  GameManager* root = scene.Root()->AddComponent<GameManager>();
  root->RunStartup(GameStartupSteps({.project = false, .audio = false}));
  return root;
}

// Counts its Init calls, to show that creating a service through s() does not run Init.
struct Probe : Manager<Probe> {
  int inits = 0;
  void Init() override { ++inits; }
};

struct Counter : Singleton<Counter> {
  int value = 0;
};

}  // namespace

TEST(AppStartup, DataServiceLoadsTablesSaveAndAnEmptyRun) {
  StartupEnv env;
  std::vector<std::string> steps;
  // The "first screen" step is there because an opener is passed; without one the list ends at
  // "audio".
  for (const auto& step : GameStartupSteps({.openFirstScreen = [] {}})) steps.push_back(step.name);
  EXPECT_EQ(steps, (std::vector<std::string>{"project", "save folder", "data", "audio", "first screen"}));
  {
    // The inner block destroys the first scene and its root, so that s() is null afterwards and
    // the second start has to read the save from disk.
    engine::Scene scene;
    engine::Log::Capture log;
    GameManager* root = StartRoot(scene);
    ASSERT_TRUE(root->StartupOk()) << root->StartupError();
    EXPECT_EQ(GameManager::s(), root);
    EXPECT_EQ(GameData::GetData<Data_Res>().Name(), "data_res");
    EXPECT_EQ(GameData::GetData<UnivCfg_Univ>().Name(), "univcfg_univ");
    EXPECT_EQ(GameData::GetData<Data_Res>("Res_0001").type_id, GameData::GetData<Data_Res>().Dict.at("Res_0001").type_id);
    EXPECT_THROW(GameData::GetData<Data_Res>("Res_9999"), DataError);
    EXPECT_THROW(root->Register_Data<Data_Res>(), DataError);  // registered twice
    EXPECT_EQ(GameData::GetSave<Save_Status>().Name(), "save_status");
    EXPECT_TRUE(fs::exists(env.dataDir / "Savefile" / "save_status.json"));
    EXPECT_TRUE(log.Contains("File # <color=red>save_status.json</color> is not existed"));
    // The run state has construction defaults only: not a cleared run.
    EXPECT_TRUE(GameData::Status().pileResCards.empty());
    EXPECT_TRUE(GameData::Status().currentReses.empty());
    EXPECT_EQ(GameData::Status().time_index, 0);
    EXPECT_EQ(GameData::Status().currentModeID, "");

    GameData::GetSave<Save_Status>().Data.record_privacy = true;
    // Writes the changed record to the data folder, the only way it can reach the second root
    // below.
    EXPECT_TRUE(GameData::Saving<Save_Status>());
  }
  EXPECT_EQ(GameManager::s(), nullptr);
  // A second start reads the stored record back.
  {
    engine::Scene scene;
    engine::Log::Capture log;
    StartRoot(scene);
    EXPECT_TRUE(GameData::GetSave<Save_Status>().Data.record_privacy);
    EXPECT_TRUE(log.Contains("File # <color=yellow>save_status.json</color> is Loaded."));
  }
}

TEST(AppStartup, BrokenTableStopsStartupNamingIt) {
  StartupEnv env;
  env.CopyTables();
  // Valid JSON with a number in a field that does not accept one, so the fault lies in a single
  // field and the message has to name the table, the record and the field.
  std::ofstream(env.resDir / "GameData" / "data_timenode.json") << R"({"Tnode_0001": {"mode": 3}})";
  bool audio = false;
  std::vector<GameManager::StartupStep> steps = GameStartupSteps({.project = false, .audio = false});
  // Stands in for the real audio step and only sets a flag, which stays false if the failed data
  // step stops those after it.
  steps.push_back({"audio", [&](GameManager&) { audio = true; }});
  engine::Scene scene;
  engine::Log::Capture log;
  GameManager* root = scene.Root()->AddComponent<GameManager>();
  EXPECT_FALSE(root->RunStartup(steps));
  EXPECT_FALSE(root->StartupOk());
  EXPECT_NE(root->StartupError().find("table data_timenode"), std::string::npos) << root->StartupError();
  EXPECT_NE(root->StartupError().find("record \"Tnode_0001\", field \"mode\""), std::string::npos);
  EXPECT_FALSE(audio);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "start-up stopped"));
}

// The program's one start-up says once why it stopped.
TEST(AppStartup, AFailedBootIsLoggedOnce) {
  StartupEnv env;
  env.CopyTables();
  // The comma before the closing brace makes this invalid JSON, so the table fails as a whole.
  std::ofstream(env.resDir / "GameData" / "data_res.json") << R"({"Res_0001": {"count": 2,}})";
  // The roots are shared by the process, so they are put back once the app is gone; later tests
  // would otherwise look for assets in a deleted folder.
  const std::vector<fs::path> roots = engine::Assets::Roots();  // the app takes the copy's root
  {
    engine::App app;
    engine::AppConfig config;
    config.headless = true;
    ASSERT_TRUE(app.Init(config));
    // Starts after Init, so the count below covers BootGame alone.
    engine::Log::Capture log;
    EXPECT_EQ(BootGame(app, [] {}), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "start-up stopped at data: table data_res"));
  }
  engine::Assets::SetRoots(roots);
}

TEST(AppStartup, TablesLoadInRegistrationOrder) {
  StartupEnv env;
  env.CopyTables();
  const char* order[] = {"audio_bgm",    "audio_se",      "data_vocab",    "data_surname",
                         "data_profile", "data_province", "data_request",  "data_mode",
                         "data_res",     "data_timenode", "data_timeline", "data_buff",
                         "data_effect",  "data_task",     "data_rank",     "univcfg_univ"};
  // The tables are set aside inside the resource copy, so the env's destructor removes them too.
  fs::path tables = env.resDir / "GameData", kept = env.resDir / "kept";
  fs::create_directories(kept);
  for (const char* t : order) fs::rename(tables / (std::string(t) + ".json"), kept / (std::string(t) + ".json"));
  // With every table missing, start-up stops at the first one in order;
  // putting that one back moves the stop to the next.
  for (const char* t : order) {
    engine::Scene scene;
    GameManager* root = StartRoot(scene);
    // rfind with position 0 matches only at the start of the text. In the first turn the error has
    // to begin with "table audio_bgm:".
    EXPECT_EQ(root->StartupError().rfind(std::string("table ") + t + ":", 0), 0u) << t << ": " << root->StartupError();
    // Each turn has a new scene and root, so the next start reads the tables afresh, now with one
    // more in place.
    fs::rename(kept / (std::string(t) + ".json"), tables / (std::string(t) + ".json"));
  }
}

TEST(AppStartup, ContentFaultStopsStartupWithTheCheckMessages) {
  StartupEnv env;
  env.CopyTables();
  // The record is readable, but a single task is too few: this fault is found by the content
  // checks and not by the reading of fields.
  std::ofstream(env.resDir / "GameData" / "data_task.json") << R"({"T_1": {"cond_resID": "Res_0001", "cond_resCount": 2}})";
  engine::Scene scene;
  GameManager* root = StartRoot(scene);
  EXPECT_FALSE(root->StartupOk());
  EXPECT_NE(root->StartupError().find("table data_task: at least two tasks"), std::string::npos) << root->StartupError();
}

TEST(AppStartup, ServicesAreCreatedOnFirstUseOnTheRoot) {
  engine::Scene scene;
  // No start-up runs here; a service needs only a root to be attached to.
  GameManager* root = scene.Root()->AddComponent<GameManager>();
  Probe* first = Probe::s();
  EXPECT_EQ(first->GetView(), root->GetView());
  EXPECT_EQ(Probe::s(), first);
  engine::Component::Destroy(first);
  // Destroy only marks the component, and the flush removes it, so the next s() has to make a new
  // one.
  engine::Scene::FlushDestroyed();
  Probe* second = Probe::s();
  EXPECT_NE(second, nullptr);
  // The new object may land at the old one's address, so comparing it with first would prove
  // nothing.
  EXPECT_EQ(second->GetView(), root->GetView());
  EXPECT_EQ(second->inits, 0);

  Counter::s().value = 4;
  EXPECT_EQ(Counter::s().value, 4);
}

TEST(AppStartup, CheckScreenPicksTheMatchFactor) {
  struct Case {
    int w, h;
    float expected;
  };
  const float authored = 0.25f;
  // The choice follows width divided by height: from 0.5 to 0.6, both ends included, the authored
  // factor stays; a wider screen gives 1 and a narrower one 0. So 1080x1920 (0.5625) keeps 0.25,
  // 1536x2048 (0.75) gives 1 and 1080x2340 (about 0.46) gives 0.
  const Case cases[] = {{1080, 1920, authored}, {1080, 2340, 0.0f}, {1536, 2048, 1.0f},
                        {600, 1000, authored},  {500, 1000, authored}, {601, 1000, 1.0f}, {499, 1000, 0.0f}};
  for (auto& c : cases) EXPECT_EQ(GameManager::CheckScreen(c.w, c.h, authored), c.expected) << c.w << "x" << c.h;
}

TEST(AppStartup, MatchTexts) {
  engine::Scene scene;
  GameManager* root = scene.Root()->AddComponent<GameManager>();
  root->Texts["mode"] = "blind";
  root->Texts["name"] = "张三";
  EXPECT_TRUE(root->MatchTexts({}, {}));
  EXPECT_TRUE(root->MatchTexts({"mode", "name"}, {"blind", "张三"}));
  EXPECT_FALSE(root->MatchTexts({"missing"}, {"x"}));
  EXPECT_FALSE(root->MatchTexts({"mode"}, {"normal"}));
  engine::Log::Capture log;
  // A surplus value is logged as a mismatch, yet the match still rests on the pairs that the keys
  // form.
  EXPECT_TRUE(root->MatchTexts({"mode"}, {"blind", "extra"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Require Error] key/value 数量不匹配。"));
  EXPECT_FALSE(root->MatchTexts({"mode", "name"}, {"blind"}));  // too few values: no crash, no match
}
