/*
 * Drives a hand-built level through its manual calls and checks what comes out, with no frame
 * loop. MakeLevel builds the scene objects and keeps the goal in the fixture; ManualStart then
 * creates the player. A test next moves the player, touches the goal or sets BrokenCount on the
 * TestMan, and runs a manual step before it checks the outcome. The ghost tests add a folder on
 * disk and wait for background writes before they look at a file.
 */
#include "course/CoinSpawner.h"
#include "course/CourseTypes.h"
#include "course/Goal.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Layers.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::Vector3;

namespace {

class LevelTest : public gametest::GameFixture {
 protected:
  // The registry is a process-wide instance while gtest builds a new fixture for every test, so
  // this registration runs repeatedly and has to tolerate types that are already there.
  LevelTest() { RegisterCourseTypes(engine::ComponentRegistry::Instance()); }

  // A level with a start at the origin, a goal at z = 100 with a corner at (30, 0, 60), a field
  // with one nested piece and two camera hints.
  Level* MakeLevel() {
    // Each call points the fixture's goal at the newest level. A test that builds a second level
    // can no longer touch the first one's goal through it.
    auto* go = scene.CreateObject("Level");
    auto* level = go->AddComponent<Level>();
    level->playerRoot = scene.CreateObject("PlayerRoot", go->transform())->transform();
    auto* field = scene.CreateObject("Field", go->transform());
    scene.CreateObject("Rock", scene.CreateObject("Island", field->transform())->transform());
    auto* goalObject = scene.CreateObject("Goal", go->transform());
    goalObject->transform()->SetPosition(Vector3(0, 0, 100));
    goal = goalObject->AddComponent<Goal>();
    auto* corner = scene.CreateObject("Corner", goalObject->transform());
    corner->transform()->SetPosition(Vector3(30, 0, 60));
    goal->corners.emplace_back(corner->transform());
    auto* hints = scene.CreateObject("CameraHints", go->transform());
    scene.CreateObject("H0", hints->transform());
    scene.CreateObject("H1", hints->transform())->transform()->SetPosition(Vector3(0, 0, 100));
    return level;
  }

  // Needs a level that has been through ManualStart, since that call creates the player.
  TestMan* ManOf(Level* level) { return level->GetPlayer()->GetComponent<TestMan>(); }

  Goal* goal = nullptr;
};

// The highest version that does not exceed the coin version wins, and every spawner carrying it is
// chosen: with {0, 2, 5, 2} and 3 that is 2, at indices 1 and 3. A spawner at -1 is not picked
// even when nothing else fits, as {-1, 2} with 1 shows.
TEST(LevelRules, SpawnerVariantChoice) {
  struct Case {
    std::vector<int> versions;
    int coinVersion;
    std::vector<int> chosen;  // indices into versions
  } cases[] = {
      {{0, 2, 5, 2}, 3, {1, 3}},
      {{0, 2, 5}, -1, {}},
      {{4}, 3, {}},
      {{0, 2, 5}, 5, {2}},
      {{0, 2, 5}, 9, {2}},
      {{0, 2}, 0, {0}},
      {{-1, 2}, 1, {}},
  };
  for (const auto& c : cases) {
    // Sized once up front, because the list holds pointers into this vector and growing it would
    // leave them dangling.
    std::vector<CoinSpawner> spawners(c.versions.size());
    std::vector<CoinSpawner*> list;
    for (size_t i = 0; i < c.versions.size(); ++i) {
      spawners[i].abTestVersion = c.versions[i];
      list.push_back(&spawners[i]);
    }
    auto chosen = Level::ChooseCoinSpawners(list, c.coinVersion);
    std::vector<int> indices;
    // The distance from the first element turns a pointer back into its index in versions.
    for (CoinSpawner* s : chosen) indices.push_back(static_cast<int>(s - spawners.data()));
    EXPECT_EQ(indices, c.chosen) << "CoinVersion " << c.coinVersion;
  }
}

// Progress is the share of the start-target line covered by the player's projection on it, so (5,
// 3, 50) gives 0.5 despite the sideways offset. Past the target it stops at 1, and 30 behind the
// start counts as 0.3.
TEST(LevelRules, ProgressAlongTheStartTargetLine) {
  const Vector3 s(0, 0, 0), t(0, 0, 100);
  struct Case {
    Vector3 player;
    float progress;
  } cases[] = {
      {{0, 0, 0}, 0}, {{0, 0, 100}, 1}, {{0, 0, 150}, 1}, {{5, 3, 50}, 0.5f}, {{0, 0, -30}, 0.3f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Level::Progress(s, t, c.player), c.progress, 1e-6f) << c.player.z;
  // Start and target coincide here, so the line has no length to divide by; the expected answer is
  // 1 and not a NaN.
  EXPECT_EQ(Level::Progress(s, s, Vector3(1, 2, 3)), 1.0f) << "a target at the start is reached";
}

TEST_F(LevelTest, StartCreatesThePlayerPutsTheFieldOnItsLayerAndTakesTheCourse) {
  Main* main = MakeMain({{"Coin", "3"}});
  Level* level = MakeLevel();
  level->ManualStart(main, "", testman::PlayerTemplate(), nullptr);
  ASSERT_NE(level->GetPlayer(), nullptr);
  EXPECT_EQ(level->GetPlayer()->transform()->Parent(), level->playerRoot.Get());
  const int field = engine::Layers::NameToLayer("Field");
  // An unknown layer would make the comparisons below meaningless, so the test stops here if the
  // name has no layer.
  ASSERT_GE(field, 0);
  // Rock sits two levels below Field, so this shows that the layer reaches nested pieces. The
  // player root is outside Field and must keep its own layer.
  EXPECT_EQ(level->transform()->Find("Field/Island/Rock")->gameObject()->Layer(), field);
  EXPECT_NE(level->playerRoot->gameObject()->Layer(), field);
  // One point for each of the two camera hints.
  EXPECT_EQ(level->Course().Points().size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "coins spawned: 0"));
}

// The point (15, 0, 30) tells the corners apart: it lies halfway to the corner at (30, 0, 60),
// giving 0.5, whereas the line to the goal at z = 100 would give 0.3.
TEST_F(LevelTest, ProgressUsesTheNearestGoalCorner) {
  Main* main = MakeMain({});
  Level* level = MakeLevel();
  level->ManualStart(main, "", testman::PlayerTemplate(), nullptr);
  struct Case {
    Vector3 at;
    float progress;
  } cases[] = {{{0, 0, 0}, 0}, {{0, 0, 100}, 1}, {{30, 0, 60}, 1}, {{0, 0, 130}, 1}, {{15, 0, 30}, 0.5f}};
  for (const auto& c : cases) {
    level->GetPlayer()->transform()->SetPosition(c.at);
    EXPECT_NEAR(level->MeasureProgress(), c.progress, 1e-5f) << c.at.x << "," << c.at.z;
  }
}

// With Breakable 2 a BrokenCount of 7 fails the run, and with 1 it does not. Whichever of clear
// and fail comes first holds: a later break cannot undo a clear, and a later goal touch cannot
// undo a fail.
TEST_F(LevelTest, ClearedAndFailedAreFinalAndABreakAfterAClearDoesNotFail) {
  struct Case {
    const char* what;
    bool clearFirst;
    int breakable;
    bool failed, cleared;
  } cases[] = {
      {"break apart", false, 2, true, false},
      {"break after a clear", true, 2, false, true},
      {"breaking off", false, 1, false, false},
  };
  for (const auto& c : cases) {
    Main* main = MakeMain({{"Breakable", std::to_string(c.breakable).c_str()}});
    Level* level = MakeLevel();
    level->ManualStart(main, "", testman::PlayerTemplate(), nullptr);
    Dovra::PointerState pointers;
    if (c.clearFirst) goal->Touch(level->GetPlayer()->gameObject());
    // This step takes in the early goal touch, so in the second case the level is already cleared
    // when the man breaks below.
    level->ManualUpdate(0.02f, pointers);
    ManOf(level)->BrokenCount = 7;
    level->ManualUpdate(0.02f, pointers);
    EXPECT_EQ(level->Failed(), c.failed) << c.what;
    EXPECT_EQ(level->Cleared(), c.cleared) << c.what;
    EXPECT_EQ(ManOf(level)->destructs, c.failed ? 1 : 0) << c.what;
    // The goal after a fail never clears.
    goal->Touch(level->GetPlayer()->gameObject());
    level->ManualUpdate(0.02f, pointers);
    // The late touch clears the "breaking off" run, which had neither outcome so far, and the
    // second case was cleared before. Only the failed run stays uncleared.
    EXPECT_EQ(level->Cleared(), !c.failed) << c.what;
    // Removes this case's objects before the next pass builds a new Main and Level in the same
    // scene.
    scene.Destroy(level->gameObject());
    scene.Destroy(main->gameObject());
    scene.EndOfFrame();
  }
}

TEST_F(LevelTest, FixedStepRunsHintsThenThePlayer) {
  Main* main = MakeMain({});
  Level* level = MakeLevel();
  level->ManualStart(main, "", testman::PlayerTemplate(), nullptr);
  Dovra::PointerState pointers;
  // Halfway between the hints at z = 0 and z = 100, well away from the ends where the loop turns.
  level->GetPlayer()->transform()->SetPosition(Vector3(0, 0, 50));
  level->ManualFixedUpdate(0.02f, pointers);
  EXPECT_EQ(ManOf(level)->fixedUpdates, 1);
  // Two hints make a there-and-back loop: along the line between them, still at their ends.
  EXPECT_NEAR(std::abs(level->PlayerForwardHint().z), 1, 1e-4f);
  EXPECT_EQ(level->PrevPlayerForwardHint(), Vector3(0.0f)) << "at the start point the loop turns";
  level->ManualFixedUpdate(0.02f, pointers);
  // The man's velocity is zero, so he is still at z = 50 and both steps see the same direction.
  EXPECT_EQ(level->PrevPlayerForwardHint(), level->PlayerForwardHint());
  EXPECT_EQ(level->CameraForwardHint(), level->PlayerForwardHint());
}

}  // namespace

namespace {

class LevelGhostTest : public LevelTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("jetflight-ghost-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
  }
  void TearDown() override {
    // The base teardown goes first, while the folder still exists.
    LevelTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

// Only a strictly smaller clear time replaces the stored best of 10. The failed run has a time of
// 5, which would win on time alone, yet the file keeps 10 and the run goes to the ghost list
// instead.
TEST_F(LevelGhostTest, AClearedRunReplacesTheBestOnlyWhenFasterAndAFailedOneIsOffered) {
  struct Case {
    const char* what;
    bool clear;
    float clearTime;
    float bestAfter;
    size_t offered;
  } cases[] = {
      {"slower clear keeps the best", true, 12, 10, 0},
      {"equal clear keeps the best", true, 10, 10, 0},
      {"faster clear replaces it", true, 8, 8, 0},
      {"failed run is offered", false, 5, 10, 1},
  };
  for (const auto& c : cases) {
    GhostData best;
    best.ClearTime = 10;
    best.Save("Ghosty");
    // Save writes in the background, so the old best must be on disk before the level starts.
    engine::FileSystem::WaitForBackgroundWrites();
    Main* main = MakeMain({{"Ghost", "1"}, {"Breakable", "2"}});
    Level* level = MakeLevel();
    level->ManualStart(main, "Ghosty", testman::PlayerTemplate(), nullptr);
    GhostDataJetpack run;
    run.ClearTime = c.clearTime;
    // The man keeps a bare pointer to this local record, so the level is destroyed at the end of
    // the pass, before run goes out of scope.
    ManOf(level)->ghost = &run;
    Dovra::PointerState pointers;
    if (c.clear)
      goal->Touch(level->GetPlayer()->gameObject());
    else
      ManOf(level)->BrokenCount = 7;
    level->ManualUpdate(0.02f, pointers);
    level->ManualOnDestroy();
    engine::FileSystem::WaitForBackgroundWrites();
    auto stored = GhostData::Load("Ghosty");
    ASSERT_TRUE(stored) << c.what;
    EXPECT_FLOAT_EQ(stored->ClearTime, c.bestAfter) << c.what;
    EXPECT_EQ(main->GhostDataList().Entries().size(), c.offered) << c.what;
    scene.Destroy(level->gameObject());
    scene.Destroy(main->gameObject());
    scene.EndOfFrame();
  }
}

// A cleared run is saved at the first update where its clear time is known, and just once.
// Quitting is the exception: it saves the run even without that time.
TEST_F(LevelGhostTest, TheBestRunReachesItsFileWhenTheRunEndsAndAlsoWhenTheGameQuitsRightAfter) {
  const auto file = dir / "Fresh.json";
  std::filesystem::remove(file);
  Main* main = MakeMain({{"Ghost", "1"}, {"Breakable", "2"}});
  Level* level = MakeLevel();
  level->ManualStart(main, "Fresh", testman::PlayerTemplate(), nullptr);
  GhostDataJetpack run;  // the recorder sets the clear time at its first sample after the clear
  ManOf(level)->ghost = &run;
  Dovra::PointerState pointers;
  goal->Touch(level->GetPlayer()->gameObject());
  level->ManualUpdate(0.02f, pointers);
  engine::FileSystem::WaitForBackgroundWrites();
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved before the record knew its clear time";
  run.ClearTime = 9;
  level->ManualUpdate(0.02f, pointers);
  engine::FileSystem::WaitForBackgroundWrites();
  auto stored = GhostData::Load("Fresh");
  ASSERT_TRUE(stored) << "the file waited for the next level load";
  EXPECT_FLOAT_EQ(stored->ClearTime, 9);
  // With the file gone, a second save from ManualOnDestroy would show up as a new file.
  std::filesystem::remove(file);
  level->ManualOnDestroy();
  engine::FileSystem::WaitForBackgroundWrites();
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved twice";

  // Quitting before the clear time was sampled still keeps the run.
  Level* second = MakeLevel();
  second->ManualStart(main, "Fresh", testman::PlayerTemplate(), nullptr);
  GhostDataJetpack quick;
  ManOf(second)->ghost = &quick;
  goal->Touch(second->GetPlayer()->gameObject());
  second->ManualUpdate(0.02f, pointers);
  second->OnApplicationQuit();
  engine::FileSystem::WaitForBackgroundWrites();
  EXPECT_TRUE(GhostData::Load("Fresh"));
}

}  // namespace
