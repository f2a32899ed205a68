#include "PhysicsFixture.h"

#include "engine/runtime/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint.h"

#include <bit>
#include <cstdint>
#include <vector>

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

// The local values of each transform, bit for bit.
std::vector<uint32_t> LocalBits(const std::vector<Transform*>& ts) {
  std::vector<uint32_t> out;
  for (Transform* t : ts) {
    const Vector3 p = t->LocalPosition();
    const Quaternion q = t->LocalRotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) out.push_back(std::bit_cast<uint32_t>(f));
  }
  return out;
}

TEST_F(InterpolationTest, PuttingThePhysicsPosesBackWritesWhatWorkingThemOutWould) {
  // Putting the poses back reuses the values the display kept when they are exactly what
  // writing the physics poses would give. Writing them a second time works every pose out
  // afresh, so it must change nothing, whatever happened in between: a ragdoll-like chain
  // (an interpolated parent, a child without interpolation, an interpolated grandchild on a
  // hinge, a kinematic interpolated body that never moves), frames with one step, none, two
  // displays in a row, a body teleported between display and put-back, a transform moved.
  Ground();
  Rigidbody* parent = Box(Vector3(0, 4, 0), Vector3(1, 0.5f, 0.5f));
  parent->interpolation = RigidbodyInterpolation::Interpolate;
  parent->SetAngularVelocity(Vector3(0.3f, 1.1f, -0.7f));
  GameObject* c = scene.CreateObject("Child");
  c->transform()->SetParent(parent->transform());
  c->transform()->SetLocalPosition(Vector3(1, 0.2f, 0));
  c->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* child = c->AddComponent<Rigidbody>();
  GameObject* g = scene.CreateObject("Grandchild");
  g->transform()->SetParent(c->transform());
  g->transform()->SetLocalPosition(Vector3(0.6f, 0, 0.1f));
  g->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.2f, 0.2f));
  auto* grandchild = g->AddComponent<Rigidbody>();
  grandchild->interpolation = RigidbodyInterpolation::Interpolate;
  auto* hinge = g->AddComponent<HingeJoint>();
  hinge->connectedBody = child;
  hinge->axis = Vector3(0, 0, 1);
  // A kinematic body riding in the tree below the moving parent: its transform moves with the
  // parent while its physics pose stays.
  GameObject* k = scene.CreateObject("Rider");
  k->transform()->SetParent(parent->transform());
  k->transform()->SetLocalPosition(Vector3(-0.8f, 0.1f, 0.3f));
  k->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* rider = k->AddComponent<Rigidbody>();
  rider->SetIsKinematic(true);
  rider->interpolation = RigidbodyInterpolation::Interpolate;
  // A kinematic interpolated body that never moves, placed as content places it (its transform
  // holds the template's values, not ones worked out from its physics pose), with a falling
  // interpolated body below it.
  Rigidbody* still = Box(Vector3(1.3f, 2.7f, -0.9f), Vector3(1, 1, 1));
  still->transform()->SetRotation(AngleAxis(37, Normalize(Vector3(1, 2, 3))));
  still->SetIsKinematic(true);
  still->interpolation = RigidbodyInterpolation::Interpolate;
  GameObject* f = scene.CreateObject("Faller");
  f->transform()->SetParent(still->transform());
  f->transform()->SetLocalPosition(Vector3(0.3f, 1.7f, 0.2f));
  f->AddComponent<SphereCollider>()->SetRadius(0.2f);
  f->AddComponent<Rigidbody>()->interpolation = RigidbodyInterpolation::Interpolate;
  const std::vector<Transform*> all = {parent->transform(), c->transform(), g->transform(), k->transform(),
                                       still->transform(), f->transform()};

  auto restoreTwice = [&](int frame) {
    world.RestorePhysicsPoses();
    const auto first = LocalBits(all);
    world.RestorePhysicsPoses();
    EXPECT_EQ(first, LocalBits(all)) << "frame " << frame;
  };
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 6 != 5) {  // one frame in six has no step, as at 60 frames a second
      restoreTwice(frame);
      Step();
    }
    world.ShowInterpolatedPoses(0.1f + 0.13f * static_cast<float>(frame % 7));
    if (frame % 11 == 3) world.ShowInterpolatedPoses(0.5f);
    if (frame == 40) grandchild->SetPosition(grandchild->position() + Vector3(0, 0.3f, 0));
    if (frame == 70) c->transform()->SetPosition(c->transform()->Position() + Vector3(0.1f, 0, 0));
  }
  restoreTwice(120);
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
