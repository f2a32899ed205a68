/*
 * Checks where the camera should be during flight, after a failure and after a clear, and how a
 * physics body carries it there. The tests set offsets and angles on a Main, bring a level with a
 * test man into the wanted state, and ask the Main for its target or for the cleared placement at
 * a given time. SetUpGame has to run first, because Fail and AddCameraBody use the pointers it
 * fills. AddCameraBody adds the controller that follows a target through a smoothed goal, which
 * two of the tests step by hand.
 */
#include "course/CourseTypes.h"
#include "course/Goal.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "game/PhysicsCameraController.h"
#include "ghost/GhostData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Vector3;

namespace {

// Version 1 uses the single rate on every axis, version 2 the rate of each axis, and rate x step
// is held within 0 to 1. So 5 x 0.02 gives 0.1, 100 x 0.02 = 2 becomes 1 on that axis alone, and a
// rate of -3 gives 0 instead of moving away from the target.
TEST(PhysicsCamera, SmoothingRatesPerVersion) {
  struct Case {
    int version;
    float single;
    Vector3 perAxis;
    float dt;
    Vector3 k;
  } cases[] = {
      {1, 5, {1, 2, 3}, 0.02f, {0.1f, 0.1f, 0.1f}},
      {1, 80, {1, 2, 3}, 0.02f, {1, 1, 1}},  // rate x step above 1 snaps to the target
      {2, 5, {1, 2, 100}, 0.02f, {0.02f, 0.04f, 1}},
      {1, -3, {0, 0, 0}, 0.02f, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Vector3 k = PhysicsCameraController::SmoothingRates(c.version, c.single, c.perAxis, c.dt);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(k[i], c.k[i], 1e-6f) << c.version << " " << c.single << " axis " << i;
  }
}

class CameraTest : public gametest::GameFixture {
 protected:
  CameraTest() { RegisterCourseTypes(engine::ComponentRegistry::Instance()); }

  // Each call adds a new Main, camera and level to the scene and points the members at them, so a
  // test may call it in a loop. Without goalAt the level has no goal and `goal` is left untouched.
  // The man can be fetched only after ManualStart, which creates the player.
  void SetUpGame(const std::vector<std::pair<std::string, std::string>>& ab, const Vector3* goalAt = nullptr) {
    main = MakeMain(ab);
    main->cameraOffset = Vector3(0, 2, -10);
    main->cameraAngle = 20;
    main->failedCameraOffset = Vector3(0, 6, -4);
    main->failedCameraAngle = 50;
    auto* cam = scene.CreateObject("Camera");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    main->mainCamera = cam->AddComponent<engine::Camera>();
    auto* go = scene.CreateObject("Level");
    level = go->AddComponent<Level>();
    level->playerRoot = scene.CreateObject("PlayerRoot", go->transform())->transform();
    if (goalAt) {
      auto* g = scene.CreateObject("Goal", go->transform());
      g->transform()->SetPosition(*goalAt);
      goal = g->AddComponent<Goal>();
    }
    level->ManualStart(main, "", testman::PlayerTemplate(), nullptr);
    main->SetLevelForTest(level);
    man = level->GetPlayer()->GetComponent<TestMan>();
  }
  // Setting the count does nothing by itself; the level notices it in its next update. A failed
  // ASSERT in here leaves this helper but not the test that called it.
  void Fail() {
    Dovra::PointerState pointers;
    man->BrokenCount = 7;
    level->ManualUpdate(0.02f, pointers);
    ASSERT_TRUE(level->Failed());
  }
  // q and -q are the same rotation, so the dot product may be near 1 or near -1.
  static void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::abs(engine::Dot(a, b)), 1, 1e-5f);
  }

  // A camera body on the main, as the scene has it.
  PhysicsCameraController* AddCameraBody() {
    // Reads main->mainCamera, so SetUpGame must have run. Gravity is off so that the body does not
    // sink away from its target.
    auto* body = scene.CreateObject("CameraBody");
    auto* controller = body->AddComponent<PhysicsCameraController>();
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    body->AddComponent<engine::SphereCollider>();
    controller->rigidbody = rb;
    controller->mainCamera = main->mainCamera;
    // 5 x the 0.02 s step = 0.1, which is why the first smoothed goal towards x = 10 is 1 in the
    // last test.
    controller->positionSmoothing = 5;
    controller->pidSettingsPosition = {20, 0, 8};
    controller->pidSettingsRotation = {10, 0, 2};
    return controller;
  }

  Main* main = nullptr;
  Level* level = nullptr;
  TestMan* man = nullptr;
  Goal* goal = nullptr;
};

TEST_F(CameraTest, StraightAheadPitchesAboutTheWorldRightAxisLikeTheStartPose) {
  SetUpGame({});
  Vector3 pos;
  Quaternion rot;
  ASSERT_TRUE(main->TryCalcCameraTarget(pos, rot));
  EXPECT_NEAR(engine::Distance(pos, Vector3(0, 2, -10)), 0, 1e-5f);
  // The camera looks straight at the player, so only the pitch is left: the start rotation.
  ExpectSameRotation(rot, engine::AngleAxis(20, engine::kRight));
}

TEST_F(CameraTest, AFailedLevelUsesTheFailedPlacementUnlessABreakKeepsTheNormalOneFurtherOut) {
  // After a break the camera is three times as far out. ObstacleBreak 2 takes the normal offset,
  // (0, 2, -10) x 3 = (0, 6, -30), with its 20 degrees; ObstacleBreak 1 takes the failed offset,
  // (0, 6, -4) x 3 = (0, 18, -12), with its 50.
  struct Case {
    const char* what;
    const char* obstacleBreak;
    bool broke;
    Vector3 pos;
    float angle;
  } cases[] = {
      {"failed, no break", "2", false, {0, 6, -4}, 50},
      {"failed after a break", "2", true, {0, 6, -30}, 20},
      {"failed after a break, old rule", "1", true, {0, 18, -12}, 50},
  };
  for (const auto& c : cases) {
    SetUpGame({{"Breakable", "2"}, {"ObstacleBreak", c.obstacleBreak}});
    GhostData ghost;
    // The presence of a BreakInfo is what counts as a break; its default contents are enough.
    if (c.broke) ghost.BreakInfo = GhostData::ObjectBreakInfo{};
    man->ghost = &ghost;
    Fail();
    Vector3 pos;
    Quaternion rot;
    main->TryCalcCameraTarget(pos, rot);
    EXPECT_NEAR(engine::Distance(pos, c.pos), 0, 1e-4f) << c.what;
    ExpectSameRotation(rot, engine::AngleAxis(c.angle, engine::kRight));
    // The ghost lives only for this round, while the man stays in the scene, so his pointer to it
    // must not outlast the loop body.
    man->ghost = nullptr;
  }
}

// After the clear the camera swings from behind the man round to the cleared view: starting where
// the flight left it, ending at the cleared offset, the shorter way round, on the side with more
// room, and at no point nearer him than the swing radius.
TEST_F(CameraTest, AfterTheClearTheCameraSwingsRoundTheManToTheClearedView) {
  SetUpGame({});
  main->cameraOffset = Vector3(0, 3, -7);
  main->cameraAngle = -5;
  main->clearedCameraOffset = Vector3(4.5f, 1, 2.6f);
  main->clearedCameraAngle = -12;
  main->clearedCameraSwing = 2;
  main->clearedCameraSwingRadius = 4.5f;
  Vector3 offset;
  float angle;
  main->ClearedCameraPlacement(0, 0, offset, angle);
  EXPECT_NEAR(engine::Distance(offset, main->cameraOffset), 0, 1e-4f);
  EXPECT_NEAR(angle, -5, 1e-4f);
  // 2.5 s is past the 2 s swing, so the placement stays at its end. The second argument is his
  // sideways distance from the goal's middle: at -1 the camera goes to +4.5, and at 1.5 to the
  // mirrored -4.5.
  main->ClearedCameraPlacement(2.5f, -1, offset, angle);
  EXPECT_NEAR(engine::Distance(offset, main->clearedCameraOffset), 0, 1e-4f);
  EXPECT_NEAR(angle, -12, 1e-4f);
  // Right of the goal's middle, he is swung round on the left.
  main->ClearedCameraPlacement(2.5f, 1.5f, offset, angle);
  EXPECT_NEAR(engine::Distance(offset, Vector3(-4.5f, 1, 2.6f)), 0, 1e-4f);
  for (float side : {-1.0f, 1.0f}) {
    float nearest = 100;
    for (float t = 0; t <= 2; t += 0.05f) {
      main->ClearedCameraPlacement(t, side, offset, angle);
      // Only the horizontal distance counts. Both ends lie outside the radius, 7 at the start and
      // about 5.2 at the cleared offset, so the minimum of 4.5 must be reached on the way round.
      nearest = std::min(nearest, std::hypot(offset.x, offset.z));
      EXPECT_LE(offset.x * side, 1e-4f) << "the swing passes on the far side of the man, at " << t << " s";
    }
    EXPECT_NEAR(nearest, 4.5f, 0.05f);
  }
}

// The swing keeps the side it chose at the clear: a man who lands left of the goal's middle and
// slides across it must not send the camera across in front of him (out of its own view) to the
// other side.
TEST_F(CameraTest, TheClearedSwingKeepsTheSideItChoseAtTheClear) {
  const Vector3 goalAt(0, 0, 20);
  SetUpGame({}, &goalAt);
  PhysicsCameraController* controller = AddCameraBody();
  main->physicsCameraController = controller;
  controller->ManualStart(main, Vector3(0, 2, -10), Quaternion(1, 0, 0, 0));
  main->clearedCameraOffset = Vector3(3.5f, 1, 3.5f);
  Player* player = level->GetPlayer();
  player->Warp(goalAt + Vector3(-1, 0, 0));
  goal->Touch(man->gameObject());
  Dovra::PointerState nobody;
  level->ManualUpdate(0.02f, nobody);
  ASSERT_TRUE(level->Cleared());
  // The camera takes a step while he is still left of the middle, so the side is settled before he
  // is moved across.
  main->FixedUpdateCamera(0.02f);
  Vector3 pos;
  Quaternion rot;
  main->TryCalcCameraTarget(pos, rot);
  EXPECT_GT(pos.x, player->Position().x) << "left of the middle, he is swung round on the right";
  player->Warp(goalAt + Vector3(1, 0, 0));  // slid across the middle
  // Half a second more than the swing lasts, so the target has reached its end: 3.5 to the right
  // of his new position, where a changed side would give -3.5.
  for (float t = 0; t < main->clearedCameraSwing + 0.5f; t += 0.02f) main->FixedUpdateCamera(0.02f);
  main->TryCalcCameraTarget(pos, rot);
  EXPECT_NEAR(pos.x - player->Position().x, 3.5f, 1e-3f) << "the swing changed sides";
}

TEST_F(CameraTest, TheBodyFollowsTheSmoothedGoalAndTheCameraCopiesIt) {
  SetUpGame({{"Camera3", "1"}});
  PhysicsCameraController* controller = AddCameraBody();
  controller->ManualStart(main, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
  // 20 pi rad/s, or ten turns a second.
  EXPECT_NEAR(controller->rigidbody->maxAngularVelocity, 62.831856f, 1e-4f);
  const int layer = engine::Layers::NameToLayer(PhysicsCameraController::kLayer);
  EXPECT_EQ(controller->gameObject()->Layer(), layer);
  // False means that the two layers do collide: the body is stopped by things on Field but passes
  // through those on layer 0.
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(layer, engine::Layers::NameToLayer("Field")));
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(layer, 0)) << "the man and the course objects";
  controller->ManualFixedUpdate(0.02f, Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
  EXPECT_NEAR(controller->SmoothedPositionGoal().x, 1, 1e-5f) << "10 % of the way in one step";
  // Six seconds of steps, each with the controller before the physics it drives. The smoothed goal
  // closes a tenth of the gap per step and has long arrived, so the 0.5 tolerance below is left
  // for the body's own lag.
  for (int i = 0; i < 300; ++i) {
    controller->ManualFixedUpdate(0.02f, Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
    engine::Physics::Simulate(0.02f);
  }
  // The camera takes over the body's place in this call, so it has to come before the camera is
  // read.
  controller->ManualUpdate(0.02f);
  EXPECT_NEAR(main->mainCamera->transform()->Position().x, 10, 0.5f);
}

}  // namespace
