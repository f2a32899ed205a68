#include "PhysicsFixture.h"

#include "engine/runtime/FrameLoop.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using InterpolationTest = PhysicsFixture;

// A body gliding along +x at 10 m/s without gravity: 0.2 m per 0.02 s step.
Rigidbody* Glider(PhysicsFixture& f, Scene& scene, RigidbodyInterpolation mode) {
  GameObject* o = scene.CreateObject("Glider");
  o->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->interpolation = mode;
  rb->SetVelocity(Vector3(10, 0, 0));
  (void)f;
  return rb;
}

TEST_F(InterpolationTest, ShowsTheBlendWhilePhysicsKeepsItsPose) {
  Rigidbody* rb = Glider(*this, scene, RigidbodyInterpolation::Interpolate);
  Step(2);  // x = 0.2, then 0.4
  ASSERT_NEAR(rb->position().x, 0.4f, 1e-4f);
  world.ShowInterpolatedPoses(0.25f);
  EXPECT_NEAR(rb->transform()->Position().x, 0.25f, 1e-4f);  // a quarter of the way from 0.2 to 0.4
  EXPECT_NEAR(rb->position().x, 0.4f, 1e-4f);                // what game logic reads
  world.RestorePhysicsPoses();
  EXPECT_NEAR(rb->transform()->Position().x, 0.4f, 1e-4f);
  // Showing moved the transform, but that is no teleport: the body carries on from 0.4.
  world.ShowInterpolatedPoses(0.5f);
  Step();
  EXPECT_NEAR(rb->position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 10, 1e-3f);
}

TEST_F(InterpolationTest, BodiesWithoutItShowThePhysicsPose) {
  Rigidbody* rb = Glider(*this, scene, RigidbodyInterpolation::None);
  Step(2);
  world.ShowInterpolatedPoses(0.25f);
  EXPECT_NEAR(rb->transform()->Position().x, 0.4f, 1e-4f);
}

TEST_F(InterpolationTest, AMoveByGameCodeIsKeptAndNotBlendedAcross) {
  Rigidbody* rb = Glider(*this, scene, RigidbodyInterpolation::Interpolate);
  Step(2);
  rb->transform()->SetPosition(Vector3(50, 0, 0));  // game code teleports it
  world.ShowInterpolatedPoses(0.5f);
  EXPECT_NEAR(rb->transform()->Position().x, 50, 1e-4f);
  Step();
  EXPECT_NEAR(rb->position().x, 50.2f, 1e-4f);
  world.ShowInterpolatedPoses(0.5f);  // from the teleported pose, not from 0.4
  EXPECT_NEAR(rb->transform()->Position().x, 50.1f, 1e-4f);
  rb->SetPosition(Vector3(-5, 0, 0));  // through the body: no blend either
  world.ShowInterpolatedPoses(0.5f);
  EXPECT_NEAR(rb->transform()->Position().x, -5, 1e-4f);
}

TEST_F(InterpolationTest, ChildBodiesAreShownInTheirOwnPlace) {
  // A ragdoll's parts hang in one transform tree: an interpolated parent must not drag its
  // children (interpolated or not) away from their own poses.
  Rigidbody* parent = Glider(*this, scene, RigidbodyInterpolation::Interpolate);
  GameObject* c = scene.CreateObject("Child");
  c->transform()->SetParent(parent->transform());
  c->transform()->SetPosition(Vector3(0, 3, 0));
  c->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* child = c->AddComponent<Rigidbody>();
  child->SetUseGravity(false);
  GameObject* g = scene.CreateObject("Grandchild");
  g->transform()->SetParent(c->transform());
  g->transform()->SetPosition(Vector3(0, 6, 0));
  g->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* grandchild = g->AddComponent<Rigidbody>();
  grandchild->SetUseGravity(false);
  grandchild->interpolation = RigidbodyInterpolation::Interpolate;
  grandchild->SetVelocity(Vector3(0, 0, -10));
  Step(2);
  world.ShowInterpolatedPoses(0.5f);
  EXPECT_NEAR(parent->transform()->Position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(c->transform()->Position().x, 0, 1e-4f);  // not interpolated: its physics pose
  EXPECT_NEAR(c->transform()->Position().y, 3, 1e-4f);
  EXPECT_NEAR(g->transform()->Position().x, 0, 1e-4f);
  EXPECT_NEAR(g->transform()->Position().z, -0.3f, 1e-4f);
  // Nothing was teleported by the show.
  Step();
  EXPECT_NEAR(child->position().x, 0, 1e-4f);
  EXPECT_NEAR(grandchild->position().z, -0.6f, 1e-4f);
}

TEST(FrameLoopFraction, TellsWhereTheFrameLiesBetweenSteps) {
  // 60 frames a second over 50 steps a second: the fraction runs 5/6, 4/6, ... and repeats;
  // the hook before the steps runs only in frames that step.
  Scene scene;
  Time::Reset();
  Time::SetFixedFrameTime(1.0f / 60);
  FrameLoop loop(scene);
  int before = 0, after = 0;
  loop.AddHook(FrameLoop::Stage::BeforeFixedSteps, [&] { ++before; });
  loop.AddHook(FrameLoop::Stage::AfterFixedSteps, [&] { ++after; });
  std::vector<float> fractions;
  int steps = 0;
  for (int i = 0; i < 6; ++i) {
    loop.RunFrame(0);
    fractions.push_back(loop.StepFraction());
    steps += loop.FixedStepsLastFrame();
  }
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(before, 5);
  EXPECT_EQ(after, 6);
  EXPECT_NEAR(fractions[0], 5.0f / 6, 1e-3f);  // no step yet: five sixths of one
  for (float f : fractions) {
    EXPECT_GE(f, 0);
    EXPECT_LT(f, 1);
  }
  Time::Reset();
}

}  // namespace
}  // namespace engine::testing
