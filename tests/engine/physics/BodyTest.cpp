/*
 * Runs rigid bodies through a scene and a physics world and checks what a number of fixed steps
 * leaves behind: speeds, spins, poses, contacts and how many objects the world still holds. Tests
 * create objects and colliders, often take one step so that the bodies enter the world, then push
 * or move them, step again and read the result from the body or its transform. Most share the
 * fixture's scene and world; the determinism test builds fresh ones and puts the former world
 * back. The parameterised suites run the same steps over a table of modes or limits.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <cstring>
#include <memory>

namespace engine::testing {
namespace {

using BodyTest = PhysicsFixture;

struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  // Acceleration ignores mass: 2 * 0.2 s = 0.4. Force divides by it: 2 / 4 * 0.2 = 0.1 for mass 4.
  // Impulse has no time factor: 10 * 2 / 4 = 5. VelocityChange has neither mass nor time: 10 * 2 =
  // 20.
  float expectedSpeed;  // after 10 steps of AddForce(+x * 2) each step
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheExpectedSpeed) {
  Rigidbody* box = Box(Vector3(0, 5, 0), Vector3(1), GetParam().mass);
  box->SetUseGravity(false);
  for (int i = 0; i < 10; ++i) {
    box->AddForce(Vector3(2, 0, 0), GetParam().mode);
    Step();
  }
  // The tolerance is a thousandth of the expected speed, so the slow and the fast cases are held
  // to the same relative accuracy.
  EXPECT_NEAR(box->velocity().x, GetParam().expectedSpeed, 1e-3f * GetParam().expectedSpeed);
  EXPECT_NEAR(box->velocity().y, 0, 1e-6f);
}

// 10 steps of 0.02 s: a force acts for 0.2 s in all; impulses add at once.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"AccelerationLight", ForceMode::Acceleration, 1, 0.4f},
                                           ForceCase{"AccelerationHeavy", ForceMode::Acceleration, 80, 0.4f},
                                           ForceCase{"ForceLight", ForceMode::Force, 1, 0.4f},
                                           ForceCase{"ForceHeavy", ForceMode::Force, 4, 0.1f},
                                           ForceCase{"ImpulseHeavy", ForceMode::Impulse, 4, 5},
                                           ForceCase{"VelocityChangeHeavy", ForceMode::VelocityChange, 80, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ForceOffCentreSpinsAndCentralForceDoesNot) {
  Rigidbody* a = Box(Vector3(0, 5, 0), Vector3(1));
  Rigidbody* b = Box(Vector3(5, 5, 0), Vector3(1));
  a->SetUseGravity(false);
  b->SetUseGravity(false);
  Step();  // the bodies enter the world
  // The push acts half a metre to the side of the centre, so the torque is (0.5, 0, 0) x (0, 0,
  // 10) = (0, -5, 0).
  a->AddForceAtPosition(Vector3(0, 0, 10), a->WorldCenterOfMass() + Vector3(0.5f, 0, 0));
  b->AddForceAtPosition(Vector3(0, 0, 10), b->WorldCenterOfMass());
  Step();
  // Pushing +z at +x turns about -y.
  EXPECT_LT(a->angularVelocity().y, -0.5f);
  EXPECT_NEAR(Magnitude(b->angularVelocity()), 0, 1e-6f);
  // Where the force acts changes only the spin; both bodies must gain the same linear speed.
  EXPECT_NEAR(a->velocity().z, b->velocity().z, 1e-5f);
  // Spin adds nothing to the velocity of the centre of mass itself, so the point velocity there is
  // the plain linear velocity.
  EXPECT_NEAR(a->GetPointVelocity(a->WorldCenterOfMass()).z, a->velocity().z, 1e-5f);
}

struct CapCase {
  float cap;
};
class AngularCapTest : public PhysicsFixture, public ::testing::WithParamInterface<CapCase> {};

TEST_P(AngularCapTest, AngularVelocityStaysUnderTheCapAfterAHugeImpulse) {
  Ground();
  GameObject* o = scene.CreateObject("Hand");
  o->transform()->SetPosition(Vector3(0, 3, 0));
  o->AddComponent<CapsuleCollider>()->SetRadius(0.05f);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(0.3f);
  rb->maxAngularVelocity = GetParam().cap;
  Step();
  // An impulse of 500 on 0.3 kg, 0.9 m from the centre, asks for a spin far beyond either cap.
  rb->AddForceAtPosition(Vector3(0, 0, 500), rb->WorldCenterOfMass() + Vector3(0, 0.9f, 0), ForceMode::Impulse);
  for (int i = 0; i < 100; ++i) {
    Step();
    // Checked after every step and not just the first, because later contact with the ground can
    // also add spin. The factor leaves room for rounding only.
    ASSERT_LE(Magnitude(rb->angularVelocity()), GetParam().cap * 1.0001f) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Caps, AngularCapTest, ::testing::Values(CapCase{7}, CapCase{50}));

// A quaternion read back from the physics pose must turn smoothly with the body: a controller that
// takes its sign as given (the camera's rotation controller) reads a flipped sign as a turn the
// long way round. Turning about each axis for two full turns, every step's rotation stays in the
// same hemisphere as the last one, in the body's reading and in its transform.
TEST_F(BodyTest, TheRotationReadBackTurnsSmoothlyPastAHalfTurn) {
  const Vector3 axes[] = {kUp, kRight, Normalize(Vector3(1, 1, 0.5f))};
  for (const Vector3& axis : axes) {
    Rigidbody* rb = Box(Vector3(0, 5, 0), Vector3(1));
    rb->SetUseGravity(false);
    // Well above the 6 rad/s set below, so the cap cannot slow the turn.
    rb->maxAngularVelocity = 50;
    Step();
    rb->SetAngularVelocity(axis * 6.0f);  // 0.12 rad a step: two turns in 105 steps
    Quaternion last = rb->rotation();
    // 110 steps of 0.12 rad make 13.2 rad, just over two full turns (12.57), so the sign is tested
    // past every half turn on the way.
    for (int i = 0; i < 110; ++i) {
      Step();
      const Quaternion now = rb->rotation();
      // Neighbouring steps differ by 0.12 rad, which gives a dot product of cos(0.06), about
      // 0.998. A flipped sign would give about -0.998.
      ASSERT_GT(Dot(now, last), 0.99f) << "axis " << axis.x << " " << axis.y << " " << axis.z << ", step " << i;
      ASSERT_GT(Dot(rb->transform()->Rotation(), now), 0.9999f) << "step " << i;
      last = now;
    }
    // Removes this box at once, since the next axis puts its own box in the same place.
    scene.DestroyImmediate(rb->gameObject());
  }
}

TEST_F(BodyTest, KinematicMoverPushesADynamicBody) {
  Ground();
  Rigidbody* crate = Box(Vector3(0, 0.5f, 0), Vector3(1), 2);
  Rigidbody* pusher = Box(Vector3(-2, 0.5f, 0), Vector3(1, 1, 1));
  pusher->SetIsKinematic(true);
  Step();
  // The target is kept here and not read back from the body, so it ends at -2 + 100 * 0.03 = 1
  // whatever the contact does.
  Vector3 p(-2, 0.5f, 0);
  for (int i = 0; i < 100; ++i) {
    p.x += 0.03f;  // 1.5 m/s
    pusher->MovePosition(p);
    Step();
  }
  EXPECT_NEAR(pusher->transform()->Position().x, 1, 1e-4f);
  // The pusher ends with its front face at x = 1.5, so a crate of half width 0.5 that was pushed
  // all the way sits near 2. The limit leaves some room for overlap.
  EXPECT_GT(crate->transform()->Position().x, 1.7f);
  EXPECT_NEAR(pusher->velocity().x, 1.5f, 0.01f);  // derived from the move, felt by the crate
}

// Everything about the run that could differ, as raw bytes.
std::vector<float> RunPile() {
  // Scene and world are new on each run, so no cached contacts or ids from an earlier run can
  // affect the result. The world is declared last and therefore destroyed first, which is why the
  // scene is cleared by hand below.
  Scene s;
  PhysicsWorld w;
  // The current world is global state; it is remembered so that the caller finds it unchanged
  // afterwards.
  PhysicsWorld* before = Physics::World();
  Physics::SetWorld(&w);
  GameObject* g = s.CreateObject("Ground");
  g->transform()->SetPosition(Vector3(0, -0.5f, 0));
  g->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject* o = s.CreateObject("Piece");
    // Offsets and tilts differ from piece to piece, so the pile topples and makes many uneven
    // contacts, where a difference in solving order would show up.
    o->transform()->SetPosition(Vector3(0.1f * (i % 3), 0.6f + i * 1.1f, 0.05f * i));
    o->transform()->SetRotation(Euler(10.0f * i, 7.0f * i, 0));
    if (i % 2) o->AddComponent<BoxCollider>()->SetSize(Vector3(0.8f, 0.5f, 1.2f));
    else o->AddComponent<SphereCollider>()->SetRadius(0.4f);
    bodies.push_back(o->AddComponent<Rigidbody>());
  }
  for (int step = 0; step < 300; ++step) {
    // One piece is pushed in each step, in turn: piece 0 at step 0, piece 1 at step 1, and piece 0
    // again at step 12.
    bodies[step % bodies.size()]->AddForce(Vector3(1, 0, 0.5f));
    w.Simulate(0.02f);
  }
  std::vector<float> out;
  for (auto* b : bodies) {
    Vector3 p = b->transform()->Position();
    Quaternion q = b->transform()->Rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  // Must come before the world goes away and while it is still the current one; the objects would
  // otherwise outlive the world they were simulated in.
  s.Clear();
  Physics::SetWorld(before);
  return out;
}

TEST(PhysicsDeterminism, TwoFreshWorldsGiveIdenticalPoses) {
  std::vector<float> a = RunPile(), b = RunPile();
  ASSERT_EQ(a.size(), b.size());
  // Compares bits and not values, so even a last-digit difference, or 0 against -0, fails.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

// Destroys its own object from inside the collision callback, while the contacts of that step are
// still being reported. With immediate set the object goes during the callback, otherwise at the
// end of the frame.
class DestroyOnContact : public Component {
 public:
  bool immediate = true;
  int calls = 0;
  void OnCollisionEnter(const Collision&) override {
    ++calls;
    if (immediate)
      DestroyImmediate(gameObject());
    else
      Destroy(gameObject());
  }
};

class DestroyInCallbackTest : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInCallbackTest, LeavesNoBodyAndNoCrash) {
  GameObject* ground = Ground();
  auto* groundRec = ground->AddComponent<ContactRecorder>();
  // Several bodies landing in the same step, each destroying itself on touch.
  for (int i = 0; i < 4; ++i) {
    // The balls start at the same height, so they land together, and 1.5 m apart, so they touch
    // the ground but not each other.
    Rigidbody* rb = Ball(Vector3(i * 1.5f - 2, 1, 0));
    rb->gameObject()->AddComponent<DestroyOnContact>()->immediate = GetParam();
  }
  Step();
  int withBodies = world.CollisionObjectCount();
  // Four balls and the ground; this first step puts them into the world before any has landed.
  EXPECT_EQ(withBodies, 5);
  for (int i = 0; i < 60; ++i) {
    Step();
    RunFrames(1);  // ends the frame: deferred destruction happens here
  }
  EXPECT_EQ(scene.FindObjectsOfType<DestroyOnContact>().size(), 0u);
  // Only the ground is left, so no body stayed behind in the world after its object was destroyed.
  EXPECT_EQ(world.CollisionObjectCount(), 1);
  EXPECT_EQ(groundRec->enters, 4);
  EXPECT_EQ(groundRec->exits, 4);  // the ground hears that they left
}

INSTANTIATE_TEST_SUITE_P(Timing, DestroyInCallbackTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Immediate" : "EndOfFrame"); });

TEST_F(BodyTest, ABodyAddedAtRunTimeFallsAndRemovingItLeavesAStaticCollider) {
  Ground();
  GameObject* o = scene.CreateObject("Crate");
  o->transform()->SetPosition(Vector3(0, 3, 0));
  o->AddComponent<BoxCollider>();
  Step(20);
  EXPECT_FLOAT_EQ(o->transform()->Position().y, 3);  // static until it has a body
  // Adding the body turns the static collider into a falling one. In 20 steps (0.4 s) it drops
  // about 0.8 m, well past the 2.9 checked here.
  auto* rb = o->AddComponent<Rigidbody>();
  Step(20);
  EXPECT_LT(o->transform()->Position().y, 2.9f);
  // Only the Rigidbody component goes. The object and its collider stay, so the world must still
  // count two objects, and the crate must hang where it was.
  DestroyImmediate(rb);
  float y = o->transform()->Position().y;
  Step(20);
  EXPECT_FLOAT_EQ(o->transform()->Position().y, y);
  EXPECT_EQ(world.CollisionObjectCount(), 2);
}

TEST_F(BodyTest, ChildCollidersFormOneBodyWithTheirCentreOfMass) {
  Rigidbody* rb = Box(Vector3(0, 5, 0), Vector3(1));
  rb->SetUseGravity(false);
  GameObject* arm = scene.CreateObject("Arm", rb->transform());
  arm->transform()->SetLocalPosition(Vector3(2, 0, 0));
  arm->AddComponent<BoxCollider>();
  Step();
  // Two equal boxes at x = 0 and x = 2 balance at x = 1.
  EXPECT_NEAR(rb->WorldCenterOfMass().x, 1, 1e-4f);
  EXPECT_EQ(arm->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  // The arm's collider is part of the parent's body and gets no world object of its own.
  EXPECT_EQ(world.CollisionObjectCount(), 1);
  // The transform stays where it was: the centre of mass is not the origin.
  Step(10);
  EXPECT_NEAR(rb->transform()->Position().x, 0, 1e-4f);
}

struct CcdCase {
  const char* name;
  CollisionDetectionMode mode;
  bool passesThrough;
};
class ContinuousCollisionTest : public PhysicsFixture, public ::testing::WithParamInterface<CcdCase> {};

TEST_P(ContinuousCollisionTest, AFastSmallBodyAndAThinWall) {
  GameObject* wall = scene.CreateObject("Wall");
  wall->transform()->SetPosition(Vector3(5, 0, 0));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(0.1f, 4, 4));
  Rigidbody* bullet = Ball(Vector3(0, 0, 0), 0.05f, 0.1f);
  bullet->SetUseGravity(false);
  bullet->SetCollisionDetectionMode(GetParam().mode);
  // The wall spans x from 4.95 to 5.05, while the bullet is tested at 3 and then at 6. Discrete
  // detection sees no overlap at either place, so only the continuous mode can stop it.
  bullet->SetVelocity(Vector3(150, 0, 0));  // 3 m a step
  Step(10);
  EXPECT_EQ(bullet->transform()->Position().x > 5, GetParam().passesThrough) << bullet->transform()->Position().x;
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinuousCollisionTest,
                         ::testing::Values(CcdCase{"Discrete", CollisionDetectionMode::Discrete, true},
                                           CcdCase{"Continuous", CollisionDetectionMode::Continuous, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
