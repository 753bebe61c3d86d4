// The resource facade: pictures, clips and layouts by their resource paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/scene/View.h"
#include "engine/testing/Harness.h"
#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"
#include "examyear/data/ResourceManager.h"
#include "examyear/data/ResourcePaths.h"

namespace fs = std::filesystem;

// Pictures, folders of pictures and clips are asked for through ResourceManager, and what comes
// back is checked against a direct engine load or the files on disk.
TEST(DataResources, PicturesAndClipsByFolder) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot()) << h.LastError();

  // The bare name and the full path must end at one texture, which shows that LoadProfile looks
  // under Textures/Profiles/.
  auto profile = ResourceManager::LoadProfile("ui_profile_default");
  ASSERT_TRUE(profile);
  auto direct = engine::Assets::Sprite("Textures/Profiles/ui_profile_default");
  ASSERT_TRUE(direct);
  EXPECT_EQ(profile->texture, direct->texture);
  EXPECT_TRUE(ResourceManager::LoadTex("ui_school_rankStar", "ui_school_rankStar_3"));

  // An empty name asks for the folder "Textures/" itself: no picture.
  EXPECT_FALSE(ResourceManager::LoadTex(""));
  EXPECT_FALSE(ResourceManager::LoadIcon("no_such_icon"));

  // The expected number is counted from the folder, so adding a picture needs no change here. Each
  // comparison adds 0 or 1, and the iterator does not go into subfolders.
  size_t shipped = 0;
  for (auto& e : fs::directory_iterator(fs::path(EXAMYEAR_RESOURCE_DIR) / "Textures" / "Profiles"))
    shipped += e.path().extension() == ".svg" || e.path().extension() == ".png";
  EXPECT_EQ(ResourceManager::LoadAllTex("Profiles").size(), shipped);
  EXPECT_GT(ResourceManager::LoadAllTex("Cards").size(), 1u);

  EXPECT_TRUE(ResourceManager::LoadAudio("Sound", "Click"));
  EXPECT_TRUE(ResourceManager::LoadAudio("Music/Game"));
  EXPECT_FALSE(ResourceManager::LoadAudio("Sound", "NoSuchClip"));
}

TEST(DataResources, CreateAppendsANewInstanceEachTime) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot()) << h.LastError();
  // The layout comes from a factory registered under its path, so Create can be tried without a
  // layout file.
  engine::Assets::RegisterLayout("Prefabs/Test/Resource_Item", [] { return std::make_unique<engine::View>("Item"); });
  engine::View* parent = h.Root()->CreateChild("Parent");
  engine::View* first = ResourceManager::Create("Prefabs/Test/Resource_Item", parent);
  engine::View* second = ResourceManager::Create("Prefabs/Test/Resource_Item", parent);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The count is asserted before the children are taken by index, so a short list ends the test
  // here.
  ASSERT_EQ(parent->ChildCount(), 2u);
  EXPECT_EQ(parent->Child(0), first);
  EXPECT_EQ(parent->Child(1), second);

  // Capturing starts after the two good calls, so the error found must come from the missing
  // layout. It has to name the path asked for.
  engine::Log::Capture log;
  EXPECT_EQ(ResourceManager::Create("Prefabs/Test/Missing", parent), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/Test/Missing"));
}

TEST(DataResources, ATableInBothRootsIsReadFromTheAuthoredOne) {
  // The authored root is looked in first, the generated one only for what
  // it lacks (ResourcePaths.h); the table loader and Resolve agree.
  const std::string name = "data_bothroots_" + std::to_string(::getpid());
  // The process id keeps parallel runs apart. The generated root is the build's real folder, so
  // the table name needs the id as well.
  const fs::path authored = fs::temp_directory_path() / ("examyear_authored_" + std::to_string(::getpid()));
  const fs::path inAuthored = authored / "GameData" / (name + ".json");
  const fs::path inGenerated = fs::path(EXAMYEAR_GENERATED_DIR) / "GameData" / (name + ".json");
  fs::create_directories(inAuthored.parent_path());
  fs::create_directories(inGenerated.parent_path());
  // Each copy holds a different key, so the key found in Dict tells which root was read.
  ASSERT_TRUE(engine::Platform::WriteFile(inAuthored.string(), R"({"Authored": {}})"));
  ASSERT_TRUE(engine::Platform::WriteFile(inGenerated.string(), R"({"Generated": {}})"));
  setenv("EXAMYEAR_RESOURCES", authored.c_str(), 1);

  Datafile<Data_Res> table(name);
  table.Load();
  EXPECT_TRUE(table.Dict.find("Authored"));
  EXPECT_FALSE(table.Dict.find("Generated"));
  EXPECT_EQ(ResourcePaths::Resolve("GameData/" + name, ".json"), inAuthored);

  // With the authored copy gone, the same table object is loaded again, so the path has to be
  // looked up anew at each Load.
  fs::remove(inAuthored);
  table.Load();
  EXPECT_TRUE(table.Dict.find("Generated"));
  EXPECT_EQ(ResourcePaths::Resolve("GameData/" + name, ".json"), inGenerated);

  // Later tests in this process must see the usual root again. The generated copy lies outside the
  // temporary folder, so it is removed by itself.
  unsetenv("EXAMYEAR_RESOURCES");
  fs::remove(inGenerated);
  fs::remove_all(authored);
}
