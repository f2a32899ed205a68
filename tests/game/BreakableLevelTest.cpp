// A crash into a breakable obstacle, through the level: the run fails, the obstacle breaks once,
// the failed run's ghost carries the break, and in the next attempt that ghost breaks the
// obstacle again at the moment of the crash.
#include "course/BreakableObject.h"
#include "course/CourseTypes.h"
#include "course/Goal.h"
#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "ghost/GhostPlayerJetpack.h"
#include "ghost/GhostTypes.h"
#include "player/ManControlJetpack.h"
#include "player/PlayerTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::Vector3;

// Plays one crash twice through a Level: live, with the man thrown at a wall, and then as a replay
// beside a man who stands still. The fixture holds what both attempts share, namely the ground, a
// temporary directory for persistent data and the pointer state, and counts pieces and log lines
// to tell how often something broke. MakeLevel builds the same course each time and Frame advances
// it. Both levels use one Main, whose ghost list carries the first recording over, so the first
// level has to be closed before the second is made.
class BreakableLevelTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    RegisterPlayerTypes(r);
    RegisterCourseTypes(r);
    RegisterGhostTypes(r);
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    // The process id keeps test processes running at the same time out of each other's directory,
    // which TearDown deletes whole.
    dir = std::filesystem::temp_directory_path() / ("jetflight-crash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    ground = scene.CreateObject("Ground");
    // The box is 1 high, so its centre at -0.5 puts the top at y = 0, where the man stands.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  // A level whose man stands at the origin facing a breakable wall 4 m ahead.
  Level* MakeLevel(Main* main) {
    auto* go = scene.CreateObject("CrashCourse");
    auto* level = go->AddComponent<Level>();
    level->playerRoot = scene.CreateObject("PlayerRoot", go->transform())->transform();
    auto* goal = scene.CreateObject("Goal", go->transform());
    goal->transform()->SetPosition({0, 0, 200});
    goal->AddComponent<Goal>();
    auto* wall = scene.CreateObject("Wall", go->transform());
    // With the scale below, the wall stands on the ground from y = 0 to 6, and its near face is at
    // z = 4 - 0.3 = 3.7.
    wall->transform()->SetPosition({0, 3, 4});
    wall->transform()->SetLocalScale({8, 6, 0.6f});
    wall->AddComponent<engine::MeshRenderer>()->SetMesh(engine::MeshFactory::Builtin("Box"));
    wall->AddComponent<engine::BoxCollider>();
    // The recording names the obstacle by this id alone, so both attempts must give the wall the
    // same one for the ghost to find it.
    wall->AddComponent<BreakableObject>()->id = 21;
    level->ManualStart(main, "CrashCourse", engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack"),
                       &main->GhostDataList());
    return level;
  }
  // The level's update comes after the physics step, so a crash in this step can already show in
  // Failed() when Frame returns.
  void Frame(Level* level) {
    level->ManualFixedUpdate(0.02f, pointers);
    world.Simulate(0.02f);
    level->ManualUpdate(0.02f, pointers);
    scene.EndOfFrame();
  }
  int Pieces() const {
    int n = 0;
    for (auto* r : scene.FindObjectsOfType<engine::MeshRenderer>()) n += r->gameObject()->Name() == "Shattered Mesh";
    return n;
  }
  int Lines(std::string_view text) const {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.message == text;
    return n;
  }

  std::filesystem::path dir;
  engine::GameObject* ground = nullptr;
  Dovra::PointerState pointers;
};

TEST_F(BreakableLevelTest, ACrashBreaksTheObstacleOnceAndTheNextAttemptsGhostBreaksItAgain) {
  Main* main = MakeMain({{"Ghost", "1"}, {"Breakable", "5"}, {"ObstacleBreak", "2"}});
  Level* first = MakeLevel(main);
  ASSERT_TRUE(first->GetPlayer());
  auto* control = first->GetPlayer()->GetComponent<ManControlJetpack>();
  Frame(first);
  // All parts get the same velocity, so he flies as one body. The 3.7 m to the wall take about
  // 0.23 s, or 12 frames; the limit of 100 only ends the loop if he never breaks.
  for (ManPart* p : control->EnumerateParts()) p->SetVelocity({0, 0, 16});
  for (int i = 0; i < 100 && !first->Failed(); ++i) Frame(first);
  ASSERT_TRUE(first->Failed()) << "a 16 m/s crash into a wall did not break the man";
  const int pieces = Pieces();
  EXPECT_GE(pieces, 2);
  EXPECT_LE(pieces, 5);
  EXPECT_EQ(Lines("ObstacleBreakVersion: 2"), 1);
  const GhostData* run = first->GetPlayer()->RecordingGhostData();
  ASSERT_TRUE(run && run->BreakInfo);
  EXPECT_EQ(run->BreakInfo->Id, 21);
  // Asked again (a ghost of an earlier crash, the frames after): nothing more breaks.
  first->BreakObstacle(21, Vector3(0, 0, 16), Vector3(0, 1, 3.7f));
  Frame(first);
  EXPECT_EQ(Pieces(), pieces);

  first->ManualOnDestroy();
  ASSERT_EQ(main->GhostDataList().Entries().size(), 1u);
  // The old pieces must be gone before the second attempt, or the count there could not show that
  // the ghost broke the wall.
  scene.Destroy(first->gameObject());
  scene.EndOfFrame();
  ASSERT_EQ(Pieces(), 0) << "the pieces outlive their level";

  Level* second = MakeLevel(main);
  ASSERT_EQ(second->GhostPlayers().size(), 1u);
  const float crashTime = main->GhostDataList().Entries()[0]->BreakInfo->Time;
  // Runs 0.1 s, five frames, past the recorded crash so that the break is certainly due.
  for (float t = 0; t < crashTime + 0.1f; t += 0.02f) Frame(second);
  EXPECT_EQ(Lines("break!"), 1);
  EXPECT_GE(Pieces(), 2) << "the ghost did not break the wall";
  // The list keeps the broken wall's slot; only the reference in it becomes empty.
  ASSERT_EQ(second->BreakableObjects().size(), 1u);
  EXPECT_FALSE(second->BreakableObjects()[0]) << "the broken wall is still there";
  EXPECT_FALSE(second->Failed());
  auto* ghost = second->GhostPlayers()[0]->gameObject();
  EXPECT_TRUE(ghost->GetComponentsInChildren<engine::Collider>(true).empty());
  EXPECT_EQ(ghost->transform()->Parent(), second->playerRoot.Get());
}

}  // namespace
