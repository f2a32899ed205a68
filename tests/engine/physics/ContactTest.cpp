/*
 * Checks which contact and trigger callbacks colliders produce, what those callbacks carry, and
 * what ray and overlap queries find. Recorder components attached to the objects count and store
 * the callbacks while the world is stepped, and the tests then compare these counts with the
 * motion they set up. Changes to transforms, colliders or layers take effect through the following
 * step, so each test steps before it checks them. The last suite leaves motion aside and checks
 * how each shape takes up the scale of its parent.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

namespace engine::testing {
namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, ADroppedBodyEntersOnceStaysAndExitsWhenLifted) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0, 2, 0));
  auto* rec = ball->gameObject()->AddComponent<ContactRecorder>();
  // The ball falls 1.5 m in about 28 of these steps, which leaves over a hundred for resting on
  // the ground.
  Step(150);
  EXPECT_EQ(rec->enters, 1);
  EXPECT_GT(rec->stays, 50);
  EXPECT_EQ(rec->exits, 0);
  EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.03f);
  ASSERT_FALSE(rec->firstEnter.contacts.empty());
  EXPECT_GT(rec->firstEnter.contacts[0].normal.y, 0.99f);  // from the ground towards the ball
  EXPECT_EQ(rec->firstEnter.gameObject->Name(), "Ground");
  // The ground has a collider but no Rigidbody, so the body in the collision is null.
  EXPECT_EQ(rec->firstEnter.rigidbody, nullptr);

  // Game code lifting the transform teleports the body.
  ball->transform()->SetPosition(Vector3(0, 3, 0));
  Step(1);
  // Teleporting away must still end the old contact, with one exit in the very next step.
  EXPECT_EQ(rec->exits, 1);
  EXPECT_GT(ball->transform()->Position().y, 2.9f);
}

TEST_F(ContactTest, RelativeVelocityOnEnterIsThePreImpactSpeed) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0, 5, 0), 3);
  auto* rec = ball->gameObject()->AddComponent<ContactRecorder>();
  float lastSpeed = 0;
  for (int i = 0; i < 200 && !rec->sawEnter; ++i) {
    // Read before the step, because by the time the enter callback has run the solver has already
    // stopped the ball. The loop ends with the speed from just before the impact.
    lastSpeed = Magnitude(ball->velocity());
    Step();
  }
  ASSERT_TRUE(rec->sawEnter);
  EXPECT_GT(lastSpeed, 9);  // about sqrt(2 g 4.5)
  EXPECT_NEAR(Magnitude(rec->firstEnter.relativeVelocity), lastSpeed, 0.02f * lastSpeed);
  // The relative velocity is the other object's minus one's own: 0 - (-9.4) gives about +9.4 along
  // y.
  EXPECT_GT(rec->firstEnter.relativeVelocity.y, 0);  // the ground rises towards the ball
  // The ball stopped: the solver had to push.
  EXPECT_GT(rec->firstEnter.impulse.y, 0);
}

struct TriggerCase {
  const char* name;
  bool triggerOnBody;  // the moving body carries the trigger, or the static one is the trigger
  bool kinematic;      // the body is moved by MovePosition instead of its velocity
  // The moving body is a capsule lying along its path (its pair with the zone goes through the
  // trigger's own narrow phase, GJK without EPA), and the zone a sphere instead of a box.
  bool capsule = false;
  bool sphereZone = false;
};

class TriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, EnterEveryStepStayThenExit) {
  GameObject* zone = scene.CreateObject("Zone");
  // Holds whichever shape the zone has, so that the trigger flag can be set on it below without
  // knowing the type.
  Collider* zoneBox = nullptr;
  if (GetParam().sphereZone) {
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->SetRadius(1);
    zoneBox = sphere;
  } else {
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(Vector3(2, 2, 2));
    zoneBox = box;
  }
  auto* zoneRec = zone->AddComponent<ContactRecorder>();
  Rigidbody* ball = Ball(Vector3(-3, 0, 0));
  Collider* sensor = ball->GetComponent<SphereCollider>();
  if (GetParam().capsule) {
    // Removed at once and not at the end of the frame, so that the capsule is the body's only
    // collider when the first step runs.
    DestroyImmediate(sensor);
    auto* capsule = ball->gameObject()->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    // The height includes the round ends, so along x the capsule reaches 0.5 m from its centre,
    // the same as the ball it replaces.
    capsule->SetHeight(1);
    capsule->SetDirection(0);
    sensor = capsule;
  }
  ball->SetUseGravity(false);
  ball->SetVelocity(Vector3(5, 0, 0));
  // Set after the velocity. A kinematic body is carried by MovePosition instead, 0.1 m a step,
  // which is the same 5 m/s.
  ball->SetIsKinematic(GetParam().kinematic);
  auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();
  (GetParam().triggerOnBody ? sensor : zoneBox)->SetIsTrigger(true);

  int steps = 0;
  // Stops at the first exit. Getting from x = -3 to 1.5 takes about 45 steps, so the limit of 100
  // is reached only if no exit comes.
  for (; steps < 100 && zoneRec->triggerExits == 0; ++steps) {
    if (GetParam().kinematic) ball->MovePosition(ball->position() + Vector3(0.1f, 0, 0));
    Step();
  }
  EXPECT_EQ(zoneRec->triggerEnters, 1);
  EXPECT_EQ(ballRec->triggerEnters, 1);
  EXPECT_EQ(zoneRec->triggerExits, 1);
  // Overlapping from x = -1.5 to 1.5 at 0.1 m a step: about 30 steps inside.
  EXPECT_GT(zoneRec->triggerStays, 20);
  // A trigger pair must report trigger callbacks only, never collision ones, on either side.
  EXPECT_EQ(zoneRec->enters + ballRec->enters, 0);
  ASSERT_EQ(zoneRec->triggerOthers.size(), 1u);
  // The callback names the collider that was met; this has to hold whether the trigger is the zone
  // or the moving shape.
  EXPECT_EQ(zoneRec->triggerOthers[0], sensor);
  // A trigger never pushes.
  EXPECT_NEAR(ball->velocity().x, 5, 1e-3f);
}

// Flags left out at the end are false, so the first four cases are a ball against a box, and the
// later ones bring in the capsule and then the sphere zone.
INSTANTIATE_TEST_SUITE_P(Sides, TriggerTest,
                         ::testing::Values(TriggerCase{"StaticZone", false, false}, TriggerCase{"BodySensor", true, false},
                                           TriggerCase{"KinematicInZone", false, true},
                                           TriggerCase{"KinematicSensor", true, true},
                                           TriggerCase{"CapsuleInZone", false, false, true},
                                           TriggerCase{"CapsuleSensor", true, false, true},
                                           TriggerCase{"KinematicCapsuleInSphere", false, true, true, true},
                                           TriggerCase{"CapsuleSensorInSphere", true, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, DisablingAColliderEndsItsContactsAndLetsBodiesFall) {
  GameObject* ground = Ground();
  Rigidbody* ball = Ball(Vector3(0, 0.6f, 0));
  auto* rec = ball->gameObject()->AddComponent<ContactRecorder>();
  Step(30);
  ASSERT_EQ(rec->enters, 1);
  // The contact must end although neither object has moved. In 30 steps the ball then falls about
  // 1.8 m, through where the ground was.
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  Step(30);
  EXPECT_EQ(rec->exits, 1);
  EXPECT_LT(ball->transform()->Position().y, -0.5f);
  ground->GetComponent<BoxCollider>()->SetEnabled(true);
  ball->SetPosition(Vector3(0, 0.6f, 0));
  // Without this the ball would keep the speed of its fall, almost 6 m/s, and hit the ground hard
  // instead of settling.
  ball->SetVelocity(Vector3(0.0f));
  Step(30);
  EXPECT_EQ(rec->enters, 2);
  EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, ABodysOwnTriggerDoesNotReportTheBody) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0, 2, 0));
  // The sensor has no body of its own, so its collider joins the ball's. It surrounds the ball's
  // sphere all the time and would report it if a body's own colliders were not left out.
  GameObject* sensor = scene.CreateObject("Sensor", ball->transform());
  auto* zone = sensor->AddComponent<SphereCollider>();
  zone->SetRadius(1);
  zone->SetIsTrigger(true);
  auto* rec = sensor->AddComponent<ContactRecorder>();
  Step(100);
  EXPECT_EQ(zone->attachedRigidbody(), ball);
  ASSERT_EQ(rec->triggerOthers.size(), 1u);  // the ground only
  EXPECT_EQ(rec->triggerOthers[0]->gameObject()->Name(), "Ground");
  EXPECT_NEAR(zone->bounds().center.y, ball->transform()->Position().y, 0.03f);  // it rides along
}

TEST_F(ContactTest, IgnoredLayersPassThrough) {
  GameObject* ground = Ground();
  ground->SetLayer(8);
  Rigidbody* ball = Ball(Vector3(0, 1, 0));
  ball->gameObject()->SetLayer(9);
  // The rule is for a pair of layers: the ground is on 8 and the ball on 9, so this pair makes no
  // contact. In 50 steps the ball falls nearly 5 m.
  world.IgnoreLayerCollision(8, 9);
  Step(50);
  EXPECT_LT(ball->transform()->Position().y, -1);
}

TEST_F(ContactTest, RaycastAndOverlapFindColliders) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0, 3, 0));
  ball->SetUseGravity(false);
  GameObject* zone = scene.CreateObject("Zone");
  zone->transform()->SetPosition(Vector3(0, 6, 0));
  zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, ball);  // the trigger above it is skipped
  // From y = 10 down to the top of the ball at 3 + 0.5 leaves 6.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  // Once triggers are asked for, the zone around y = 6 is the nearer hit and hides the ball.
  ASSERT_TRUE(world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 100, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.transform, zone->transform());
  // A ray of length 3 ends at y = 7, above everything in the scene.
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 3));
  // The query sphere spans y from 1.7 to 2.7: it reaches the underside of the ball at 2.5 but not
  // the ground.
  EXPECT_EQ(world.OverlapSphere(Vector3(0, 2.2f, 0), 0.5f).size(), 1u);
  EXPECT_EQ(world.OverlapSphere(Vector3(0, 1.5f, 0), 1.8f).size(), 2u);  // ball and ground
  Bounds b = ball->GetComponent<SphereCollider>()->bounds();
  EXPECT_NEAR(b.center.y, 3, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 0.05f);
}

struct ScaleCase {
  const char* name;
  // A plain function pointer, which a lambda can fill as long as it captures nothing.
  Collider* (*add)(GameObject*);
  Vector3 scale;
  // Half sizes in world space, after the scale has been applied.
  Vector3 extents;
};

class ScaledColliderTest : public PhysicsFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledColliderTest, SizeFollowsTheLossyScale) {
  GameObject* parent = scene.CreateObject("Parent");
  parent->transform()->SetLocalScale(GetParam().scale);
  GameObject* o = scene.CreateObject("Shape", parent->transform());
  o->transform()->SetLocalPosition(Vector3(1, 0, 0));
  Collider* c = GetParam().add(o);
  Step();
  Bounds b = c->bounds();
  // The child sits at local x = 1, so the parent's scale also moves its centre out to scale.x.
  EXPECT_NEAR(b.center.x, GetParam().scale.x, 1e-4f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.extents[i], GetParam().extents[i], 0.02f) << i;
}

// Shapes that cannot be stretched unevenly follow particular axes. A sphere takes the largest
// scale: 0.5 * 3 = 1.5 on every axis. A capsule's length follows the axis it lies along: half
// height 1 * 2 = 2 for scale y = 2, with the radius still 0.5. Boxes and hulls scale on each axis
// separately.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScaledColliderTest,
    ::testing::Values(
        ScaleCase{"Box", [](GameObject* o) -> Collider* { return o->AddComponent<BoxCollider>(); }, {2, 1, 3}, {1, 0.5f, 1.5f}},
        ScaleCase{"Sphere", [](GameObject* o) -> Collider* { return o->AddComponent<SphereCollider>(); }, {1, 3, 1}, {1.5f, 1.5f, 1.5f}},
        ScaleCase{"CapsuleAlongY", [](GameObject* o) -> Collider* { return o->AddComponent<CapsuleCollider>(); }, {1, 2, 1}, {0.5f, 2, 0.5f}},
        ScaleCase{"CapsuleAlongX",
                  [](GameObject* o) -> Collider* {
                    auto* c = o->AddComponent<CapsuleCollider>();
                    c->SetDirection(0);
                    return c;
                  },
                  {3, 1, 1}, {3, 0.5f, 0.5f}},
        ScaleCase{"ConvexHull",
                  [](GameObject* o) -> Collider* {
                    auto* c = o->AddComponent<MeshCollider>();
                    // With no margin the bounds come from the vertices alone, within the tolerance
                    // of 0.02.
                    c->SetMargin(0);
                    // The points reach from -1 to 1 on each axis, so the hull is centred on its
                    // origin and its unscaled half sizes are all 1.
                    c->SetConvexVertices({{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, -1}});
                    return c;
                  },
                  {2, 1, 1}, {2, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
