#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "ghost/GhostData.h"
#include "ghost/NextGhostList.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::FileSystem;

class GhostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("jetflight-ghost-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    engine::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(FileSystem::WriteTextAtomic((dir / name).string(), text));
  }
  std::filesystem::path dir;
};

GhostDataJetpack::HistoryFrame Frame(float time, float chestZ) {
  GhostDataJetpack::HistoryFrame f;
  f.Time = time;
  f.Chest.Position = {0, 1, chestZ};
  f.Head.Rotation = engine::Euler(0, 90, 0);
  f.BurnerSizeL = 0.5f;
  return f;
}

TEST_F(GhostFiles, SaveWritesTheFileFormatAndLoadReadsItBack) {
  GhostDataJetpack g;
  g.AddFrame(Frame(0.1f, 3));
  g.AddFrame(Frame(0.2f, 2));
  g.ClearTime = 12.3f;
  g.BreakInfo = GhostData::ObjectBreakInfo{4, 1.5f, {}, {}, 0};
  g.Save("Level7");
  FileSystem::WaitForBackgroundWrites();
  std::string text;
  ASSERT_TRUE(FileSystem::ReadText((dir / "Level7.json").string(), text));
  EXPECT_EQ(text.rfind(R"({"Version":1,"Skin":1,"BestZ":3.0,"ClearTime":12.3,"History":[{"Head":)", 0), 0u) << text;
  EXPECT_EQ(text.find("BreakInfo"), std::string::npos);
  EXPECT_NE(text.find(R"("BurnerSizeL":0.5,"BurnerSizeR":0.0,"Time":0.1})"), std::string::npos);

  auto loaded = std::dynamic_pointer_cast<GhostDataJetpack>(GhostData::Load("Level7"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Skin, GhostData::SkinType::Jetpack);
  EXPECT_FLOAT_EQ(loaded->ClearTime, 12.3f);
  ASSERT_EQ(loaded->History.size(), 2u);
  EXPECT_FALSE(loaded->BreakInfo);
  EXPECT_EQ(loaded->ToJsonText(), g.ToJsonText());
}

TEST_F(GhostFiles, BadFilesGiveNoGhostAndSayWhy) {
  struct Case {
    const char* name;
    const char* text;
    const char* logged;
  } cases[] = {
      {"Broken", "{\"Version\":1,", "levelName: Broken"},
      {"WrongKind", R"({"Version":"one"})", "key 'Version'"},
      {"SkinSix", R"({"Version":1,"Skin":6,"History":[]})", "Unknown skin type."},
      {"SkinTwelve", R"({"Version":1,"Skin":12})", "Unknown skin type."},
  };
  for (const auto& c : cases) {
    Write(std::string(c.name) + ".json", c.text);
    engine::LogCapture log;
    EXPECT_EQ(GhostData::Load(c.name), nullptr) << c.name;
    bool found = false;
    for (auto& e : log.Entries()) found |= e.message.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << c.name;
  }
  EXPECT_EQ(GhostData::Load("NeverPlayed"), nullptr);
}

TEST_F(GhostFiles, SkinZeroReadsAsJetpackAndLevelNamesStayPlain) {
  Write("Old.json", R"({"Version":1,"Skin":0,"History":[]})");
  auto g = GhostData::Load("Old");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Skin, GhostData::SkinType::Jetpack);
  for (const char* bad : {"../Level1", "a/b", "..", ""}) EXPECT_EQ(GhostData::GetPath(bad), "") << bad;
  EXPECT_EQ(GhostData::GetPath("Level7"), (dir / "Level7.json").string());
}

std::shared_ptr<GhostData> Ghost(float bestZ, std::optional<int> breakId = {}, float breakTime = 0) {
  auto g = std::make_shared<GhostDataJetpack>();
  g->BestZ = bestZ;
  if (breakId) g->BreakInfo = GhostData::ObjectBreakInfo{*breakId, breakTime, {}, {}, 0};
  return g;
}

std::vector<float> BestZs(const NextGhostList& l) {
  std::vector<float> out;
  for (auto& e : l.Entries()) out.push_back(e->BestZ);
  return out;
}

TEST(NextGhostList, KeepsTheFurthestRunsWithoutBreaks) {
  NextGhostList l;
  for (float z : {30.f, 25.f, 50.f}) l.Add(Ghost(z), 1);
  l.Add(Ghost(40), 1);  // replaces the 25
  EXPECT_EQ(BestZs(l), (std::vector<float>{30, 40, 50}));
  l.Add(Ghost(30), 1);  // not further than the smallest: dropped
  EXPECT_EQ(BestZs(l), (std::vector<float>{30, 40, 50}));
}

TEST(NextGhostList, PrefersRunsThatBrokeAnObstacle) {
  NextGhostList l;
  l.Add(Ghost(10, 7, 3.0f), 1);
  l.Add(Ghost(20, 7, 2.0f), 1);  // an earlier break of the same obstacle replaces it
  ASSERT_EQ(l.Entries().size(), 1u);
  EXPECT_FLOAT_EQ(l.Entries()[0]->BestZ, 20);
  l.Add(Ghost(60), 1);
  l.Add(Ghost(5), 1);
  l.Add(Ghost(1, 8, 1.0f), 1);  // full: the run without a break with the smallest BestZ goes
  EXPECT_EQ(BestZs(l), (std::vector<float>{20, 60, 1}));
}

TEST(NextGhostList, AmongThreeBreakGhostsTheOldestIsReplacedFromVersionTwo) {
  NextGhostList l;
  for (int i = 0; i < 3; ++i) {
    auto g = Ghost(static_cast<float>(i), i, 1.0f);
    g->BreakInfo->RecordCount = i;
    l.Add(g, 2);
  }
  auto fourth = Ghost(9, 42, 1.0f);
  l.Add(fourth, 2);
  EXPECT_EQ(BestZs(l), (std::vector<float>{9, 1, 2}));
  EXPECT_EQ(fourth->BreakInfo->RecordCount, 3);

  NextGhostList v1;
  for (int i = 0; i < 3; ++i) v1.Add(Ghost(static_cast<float>(i), i, 1.0f), 1);
  v1.Add(Ghost(99, 42, 1.0f), 1);  // version 1: no break-ghost replacement, and none without a break
  EXPECT_EQ(BestZs(v1), (std::vector<float>{0, 1, 2}));
}

}  // namespace
