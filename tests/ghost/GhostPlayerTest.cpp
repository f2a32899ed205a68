// Ghost playback: the pose between recorded frames (held before the first and after the last, never
// NaN), the burners, the one replayed break, and ghosts that can touch nothing.
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ghost/GhostPlayerJetpack.h"
#include "ghost/GhostTypes.h"
#include "ghost/IGhostLevel.h"
#include "support/Expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using engine::Vector3;
using Frame = GhostDataJetpack::HistoryFrame;

class RecordingLevel final : public IGhostLevel {
 public:
  void BreakObstacle(int32_t id, const Vector3& relativeVelocity, const Vector3& hitPosition) override {
    breaks.push_back({id, relativeVelocity, hitPosition});
  }
  struct Break {
    int32_t id;
    Vector3 relativeVelocity, hitPosition;
  };
  std::vector<Break> breaks;
};

Frame At(float time, float chestZ, float yaw, float burner) {
  Frame f;
  f.Time = time;
  f.Chest.Position = {0, 1, chestZ};
  f.Chest.Rotation = engine::Euler(0, yaw, 0);
  f.Pelvis.Position = {0, 0.8f, chestZ};
  f.BurnerSizeL = f.BurnerSizeR = burner;
  return f;
}

class GhostPlayerTest : public ::testing::Test {
 protected:
  GhostPlayerTest() {
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    engine::RegisterPhysicsTypes(r);
    RegisterGhostTypes(r);
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    engine::Scene::SetActive(&scene);
  }
  ~GhostPlayerTest() override {
    scene.Clear();
    engine::Scene::SetActive(nullptr);
  }

  // The shipped ghost of the plain jetpack, started on `record`.
  GhostPlayerJetpack* Ghost(std::shared_ptr<GhostData> record, const std::string& path = "GhostPlayerPrefabs/Jetpack") {
    auto t = engine::Assets::Load<engine::Template>(path);
    EXPECT_TRUE(t) << path;
    if (!t) return nullptr;
    engine::GameObject* go = t->Instantiate(scene);
    auto* ghost = go ? go->GetComponent<GhostPlayerJetpack>() : nullptr;
    EXPECT_TRUE(ghost) << path;
    if (ghost) ghost->ManualStart(&level, std::move(record));
    return ghost;
  }
  static std::shared_ptr<GhostDataJetpack> Record(std::vector<Frame> frames) {
    auto r = std::make_shared<GhostDataJetpack>();
    for (const Frame& f : frames) r->AddFrame(f);
    return r;
  }

  engine::Scene scene;
  RecordingLevel level;
  engine::LogCapture log;
};

// A ghost at playback time `time` between frames at 0.1, 0.2 and 0.3 s; before the first and after
// the last the division by the time between two frames was 0 / 0.
TEST_F(GhostPlayerTest, PosesBetweenFramesAndHoldsTheEndsOfTheRecording) {
  struct Case {
    float time;
    float chestZ, yaw, burner;
  } cases[] = {
      {0.02f, 1, 0, 0},   // before the first frame: the first pose
      {0.1f, 1, 0, 0},    // at the first frame
      {0.15f, 1.5f, 45, 0.5f},
      {0.2f, 2, 90, 1},   // at a frame: that frame, not the next
      {0.25f, 3, 90, 1},
      {0.3f, 4, 90, 1},   // at the last frame
      {2.0f, 4, 90, 1},   // long after it: the last pose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    GhostPlayerJetpack* ghost = Ghost(Record({At(0.1f, 1, 0, 0), At(0.2f, 2, 90, 1), At(0.3f, 4, 90, 1)}));
    ASSERT_TRUE(ghost);
    // Played in frames of 0.01 s or less, as a game would.
    const int steps = static_cast<int>(std::ceil(c.time / 0.01f));
    for (int i = 0; i < steps; ++i) ghost->ManualUpdate(c.time / static_cast<float>(steps));
    engine::Transform* chest = ghost->man.chest.Get();
    ASSERT_TRUE(chest);
    engine::testing::ExpectNear(chest->Position(), Vector3(0, 1, c.chestZ), 1e-3f);
    EXPECT_NEAR(engine::Angle(chest->Rotation(), engine::Euler(0, c.yaw, 0)), 0, 0.1f);
    EXPECT_NEAR(ghost->burnerL->transform()->LocalScale().x, c.burner, 1e-3f);
    EXPECT_EQ(ghost->burnerL->IsEmitting(), c.burner > 0) << "a burner of size " << c.burner;
    scene.Destroy(ghost->gameObject());
    scene.EndOfFrame();
  }
}

TEST_F(GhostPlayerTest, FramesThatShareATimeHoldTheEarlierPose) {
  GhostPlayerJetpack* ghost = Ghost(Record({At(0.1f, 1, 0, 0), At(0.1f, 3, 90, 1), At(0.1f, 5, 0, 1)}));
  ASSERT_TRUE(ghost);
  for (float dt : {0.05f, 0.05f, 0.05f}) {
    ghost->ManualUpdate(dt);
    const Vector3 p = ghost->man.chest->Position();
    EXPECT_TRUE(std::isfinite(p.z));
  }
  // The last frame paired with itself, played exactly at its time: 0 / 0.
  EXPECT_FLOAT_EQ(GhostPlayerJetpack::Blend(At(0.3f, 4, 0, 0), At(0.3f, 4, 0, 0), 0.3f), 0);
  EXPECT_FLOAT_EQ(GhostPlayerJetpack::Blend(At(0.1f, 1, 0, 0), At(0.1f, 3, 0, 0), 0.1f), 0);
  EXPECT_FLOAT_EQ(GhostPlayerJetpack::Blend(At(0.2f, 1, 0, 0), At(0.1f, 3, 0, 0), 0.15f), 0) << "times out of order";
}

TEST_F(GhostPlayerTest, TheRecordedCrashBreaksItsObstacleOnceAtItsMoment) {
  auto record = Record({At(0.1f, 1, 0, 1), At(0.5f, 5, 0, 1)});
  GhostData::ObjectBreakInfo hit;
  hit.Id = 4;
  hit.Time = 0.25f;
  hit.RelativeVelocity = {0, 0, 12};
  hit.HitPosition = {0, 1, 3};
  record->BreakInfo = hit;
  GhostPlayerJetpack* ghost = Ghost(record);
  ASSERT_TRUE(ghost);
  ghost->ManualUpdate(0.2f);
  EXPECT_TRUE(level.breaks.empty()) << "broke before the recorded moment";
  ghost->ManualUpdate(0.1f);
  ASSERT_EQ(level.breaks.size(), 1u);
  EXPECT_EQ(level.breaks[0].id, 4);
  engine::testing::ExpectNear(level.breaks[0].relativeVelocity, hit.RelativeVelocity);
  engine::testing::ExpectNear(level.breaks[0].hitPosition, hit.HitPosition);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "break!"));
  for (int i = 0; i < 10; ++i) ghost->ManualUpdate(0.1f);
  EXPECT_EQ(level.breaks.size(), 1u);
  EXPECT_TRUE(ghost->BrokeObstacle());
}

TEST_F(GhostPlayerTest, ARecordWithoutFramesSaysSoAndTheGhostStaysStill) {
  GhostPlayerJetpack* ghost = Ghost(Record({}));
  ASSERT_TRUE(ghost);
  const Vector3 before = ghost->man.chest->Position();
  ghost->ManualUpdate(0.02f);
  ghost->ManualUpdate(0.02f);
  int said = 0;
  for (const auto& e : log.Entries()) said += e.type == engine::LogType::Error && e.message == "なんか変";
  EXPECT_EQ(said, 2);
  EXPECT_EQ(ghost->man.chest->Position(), before);

  // A record that is not a jetpack run has nothing to replay.
  GhostPlayerJetpack* plain = Ghost(std::make_shared<GhostData>());
  ASSERT_TRUE(plain);
  plain->ManualUpdate(0.02f);
  EXPECT_EQ(plain->Record(), nullptr);
}

// Colliders left on a ghost would be static geometry tagged like the man's: they would take his
// coins, clear his goal and stop him. Whatever its template holds, a started ghost has none.
TEST_F(GhostPlayerTest, AStartedGhostHasNoPhysicsLeft) {
  engine::GameObject* root = scene.CreateObject("Ghost");
  root->SetTag("Player");
  engine::GameObject* chest = scene.CreateObject("Chest", root->transform());
  chest->AddComponent<engine::BoxCollider>();
  chest->AddComponent<engine::Rigidbody>();
  engine::GameObject* head = scene.CreateObject("Head", chest->transform());
  head->AddComponent<engine::SphereCollider>();
  head->AddComponent<engine::Rigidbody>();
  head->AddComponent<engine::FixedJoint>();
  auto* ghost = root->AddComponent<GhostPlayerJetpack>();
  ghost->man.chest = chest->transform();
  ghost->man.head = head->transform();
  ghost->ManualStart(&level, Record({At(0.1f, 1, 0, 0)}));
  EXPECT_TRUE(root->GetComponentsInChildren<engine::Collider>(true).empty());
  EXPECT_TRUE(root->GetComponentsInChildren<engine::Rigidbody>(true).empty());
  EXPECT_TRUE(root->GetComponentsInChildren<engine::Joint>(true).empty());
  ghost->ManualUpdate(0.2f);
  engine::testing::ExpectNear(chest->transform()->Position(), Vector3(0, 1, 1));
}

// Every skin has a ghost for failed runs and a "_Best" twin; a ghost reads as a ghost: nothing
// that collides, and every surface translucent and casting no shadow.
TEST_F(GhostPlayerTest, EverySkinHasGhostsThatLookLikeGhostsAndTouchNothing) {
  namespace fs = std::filesystem;
  int skins = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(JETFLIGHT_ASSETS) / "PlayerPrefabs")) {
    std::string skin = entry.path().filename().string();
    skin = skin.substr(0, skin.find('.'));
    if (skin == "Rocket") continue;  // one body that leaves no ghost
    ++skins;
    for (const std::string suffix : {"", "_Best"}) {
      SCOPED_TRACE(skin + suffix);
      auto t = engine::Assets::Load<engine::Template>("GhostPlayerPrefabs/" + skin + suffix);
      ASSERT_TRUE(t);
      engine::GameObject* go = t->Instantiate(scene);
      ASSERT_TRUE(go->GetComponent<GhostPlayerJetpack>());
      EXPECT_TRUE(go->GetComponentsInChildren<engine::Collider>(true).empty());
      EXPECT_TRUE(go->GetComponentsInChildren<engine::Rigidbody>(true).empty());
      auto renderers = go->GetComponentsInChildren<engine::MeshRenderer>(true);
      EXPECT_GT(renderers.size(), 15u);
      for (engine::MeshRenderer* r : renderers) {
        EXPECT_FALSE(r->castShadows) << r->gameObject()->Name();
        ASSERT_TRUE(r->SharedMaterial());
        EXPECT_TRUE(r->SharedMaterial()->IsTransparent()) << r->gameObject()->Name();
      }
      scene.Destroy(go);
    }
  }
  EXPECT_GE(skins, 3);
  scene.EndOfFrame();
}

}  // namespace
