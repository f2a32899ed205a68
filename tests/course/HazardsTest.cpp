// The creatures and force fields: each field's direction and falloff, one push per body and one log
// line per entry, the web holding a man once and letting him go, a missile's turn limit and what
// sets it off, the sharks' legs and leaps.
#include "course/BlackHoleGravity.h"
#include "course/CourseTypes.h"
#include "course/Hazards.h"
#include "course/HomingMissile.h"
#include "course/Magnet.h"
#include "course/SharkDive.h"
#include "course/SharkPatrol.h"
#include "course/SpiderWebEffect.h"
#include "course/WaterfallForce.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameTestSupport.h"
#include "player/ILevel.h"
#include "support/ManStage.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;

namespace {

// The physics world is stepped by this component, 0.02 s in each fixed pass, so RunFrames moves
// the bodies and reports their trigger entries without the tests calling Simulate.
class WorldStepper : public engine::Component {
 public:
  void FixedUpdate() override { engine::Physics::Simulate(0.02f); }
};

// The root of a level's content as the hazards see it.
class TestLevelRoot : public engine::Component, public ILevel {
 public:
  bool Cleared() const override { return false; }
  bool Failed() const override { return false; }
  const Vector3& PlayerForwardHint() const override { return forward; }
  const Vector3& PrevPlayerForwardHint() const override { return forward; }
  void PlayCoinGetEffect(const std::shared_ptr<engine::Template>&) override {}
  void BreakObstacle(int32_t, const Vector3&, const Vector3&) override {}
  const CourseHooks& Hooks() const override { return CourseHooks::None(); }
  Vector3 forward{0, 0, 1};
};

// A template of one bare object, whose spawned copy can be found again by this name. The name goes
// into the JSON as it is, so it must hold no quotes or backslashes.
std::shared_ptr<engine::Template> Effect(const char* name) {
  std::string error;
  auto t = engine::Template::Parse(std::string(R"({"name": ")") + name + R"("})", std::string("Test/") + name, error);
  EXPECT_TRUE(t) << error;
  return t;
}

class HazardsTest : public gametest::GameFixture {
 protected:
  HazardsTest() {
    RegisterCourseTypes(engine::ComponentRegistry::Instance());
    scene.CreateObject("World")->AddComponent<WorldStepper>();
  }
  // A free body (no gravity) at `at` with `colliders` small spheres on its own object.
  engine::Rigidbody* Body(const Vector3& at, int colliders = 1, const char* tag = "Player") {
    auto* go = scene.CreateObject("Body");
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    for (int i = 0; i < colliders; ++i) go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // With gravity off, a field's force is all that changes the velocity, and the mass of 2 shows
    // that it is applied as a force: F newtons give F / 2 * 0.02 m/s a step.
    rb->SetUseGravity(false);
    rb->SetMass(2);
    return rb;
  }
  template <class Field>
  Field* SphereField(float radius, float scale) {
    auto* go = scene.CreateObject("Field");
    go->transform()->SetLocalScale(Vector3(scale));
    auto* s = go->AddComponent<engine::SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(true);
    return go->AddComponent<Field>();
  }
  // The velocity the body gains in one frame once it is well inside.
  Vector3 GainInOneFrame(engine::Rigidbody* body) {
    // Three frames let the trigger entry be noticed and the push begin; the difference over the
    // fourth is then one step's push with nothing of the entry in it.
    RunFrames(3);
    const Vector3 before = body->velocity();
    RunFrames(1);
    return body->velocity() - before;
  }
};

TEST_F(HazardsTest, EachFieldPushesItsWayWithItsFalloff) {
  // The black hole: 10 at the centre, 5.5 half way, 1 at the rim and beyond, measured against the
  // radius as scaled (1 x 3 here): an unscaled radius would give 1 at half way already.
  auto* hole = SphereField<BlackHoleGravity>(1, 3);
  EXPECT_FLOAT_EQ(hole->Radius(), 3);
  struct Pull {
    float distance, force;
  } pulls[] = {{0, 10}, {1.5f, 5.5f}, {3, 1}, {5, 1}};
  // The pull falls evenly with distance: 10 - 9 * d / 3, so 1.5 m gives 10 - 4.5 = 5.5. Past the
  // rim it holds at 1, where the straight line would have turned into a push of -5 at 5 m.
  for (const Pull& p : pulls) EXPECT_NEAR(hole->ForceAt(p.distance), p.force, 1e-4f) << p.distance;

  // The waterfall: world right turned about world forward.
  struct Push {
    float angle;
    Vector3 force;
  } pushes[] = {{0, {10, 0, 0}}, {90, {0, 10, 0}}, {-90, {0, -10, 0}}, {45, {7.0711f, 7.0711f, 0}}, {180, {-10, 0, 0}}};
  auto* fall = scene.CreateObject("Fall")->AddComponent<WaterfallForce>();
  // The force is (10 cos a, 10 sin a, 0), 10 being the magnitude the component has when none is
  // set: 45 degrees gives 7.0711 both ways.
  for (const Push& p : pushes) {
    fall->forceAngle = p.angle;
    const Vector3 f = fall->Force();
    EXPECT_NEAR(f.x, p.force.x, 1e-3f) << p.angle;
    EXPECT_NEAR(f.y, p.force.y, 1e-3f) << p.angle;
    EXPECT_EQ(f.z, 0);
  }
}

TEST_F(HazardsTest, ABlackHolePullsABodyOnceTowardsItsCentreHoweverManyCollidersAreIn) {
  auto* hole = SphereField<BlackHoleGravity>(1, 4);  // radius 4
  auto* twoColliders = Body(Vector3(2, 0, 0), 2);    // half way: 5.5 N on 2 kg
  const Vector3 gain = GainInOneFrame(twoColliders);
  // 5.5 / 2 * 0.02 = 0.055 m/s towards -x; a push per collider would give 0.11. The tolerance
  // covers the slightly stronger pull once the body has drifted inwards during the first frames.
  EXPECT_NEAR(gain.x, -5.5f / 2 * 0.02f, 2e-4f) << "towards the centre, once";
  EXPECT_NEAR(gain.y, 0, 1e-6f);
  auto* untagged = Body(Vector3(0, 2, 0), 1, "Untagged");
  EXPECT_EQ(GainInOneFrame(untagged), Vector3(0.0f)) << "only the man is pulled";
  (void)hole;
}

TEST_F(HazardsTest, AWaterfallPushesEachBodyOnceAndSaysSoOncePerEntry) {
  auto* go = scene.CreateObject("Fall");
  go->transform()->SetLocalScale(Vector3(4));
  go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto* fall = go->AddComponent<WaterfallForce>();
  fall->forceMagnitude = 8;
  fall->forceAngle = -90;
  auto* body = Body(Vector3(0, 0, 0), 3, "Untagged");  // the stream pushes anything
  const Vector3 gain = GainInOneFrame(body);
  EXPECT_NEAR(gain.y, -8.0f / 2 * 0.02f, 2e-4f);
  // Gaining 0.08 m/s a frame, the body has sunk about 0.5 m after 24 frames in all. It is still
  // inside the box, whose half height is 2 m, so no second entry is due.
  RunFrames(20);
  auto told = [&] {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.message.rfind("Applying force: (0.00, -8.00, 0.00) to Body", 0) == 0;
    return n;
  };
  EXPECT_EQ(told(), 1) << "one line for the body's entry, not one per collider per step";
  // Far outside for three frames, so that the exit is noticed before the body is put back;
  // otherwise the return would not be a new entry.
  body->transform()->SetPosition(Vector3(20, 0, 0));
  RunFrames(3);
  body->transform()->SetPosition(Vector3(0, 0, 0));
  RunFrames(3);
  EXPECT_EQ(told(), 2) << "and one more when it comes back in";
}

TEST_F(HazardsTest, AWebHoldsTheManOnceThenLetsHimFallAndIsGone) {
  jetflight::testing::ManStage stage(scene, world);
  stage.BigGround();
  ASSERT_TRUE(stage.Spawn(Vector3(0, 0.05f, 0), {}));
  auto* webObject = scene.CreateObject("Web");
  webObject->transform()->SetPosition(Vector3(0, 1, 0));
  webObject->AddComponent<engine::BoxCollider>()->SetSize(Vector3(3, 3, 3));
  webObject->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto* web = webObject->AddComponent<SpiderWebEffect>();
  // The web's object is destroyed when it lets go, so the test asks this Ref whether it is still
  // there; the raw web pointers must not be used after that.
  engine::Ref<engine::GameObject> webRef(webObject);
  auto bodies = stage.root->GetComponentsInChildren<engine::Rigidbody>();
  ASSERT_EQ(bodies.size(), 15u);
  RunFrames(2);
  EXPECT_EQ(web->Caught(), 1u) << "fifteen colliders in, one hold";
  EXPECT_TRUE(web->Holding());
  for (auto* b : bodies) EXPECT_TRUE(b->isKinematic()) << b->gameObject()->Name();
  // Taken once the hold has begun, so the distance below measures the shaking alone and not any
  // movement before it.
  const Vector3 chest = stage.Part(&Man::BodyParts::Chest)->position();
  RunFrames(100);  // shaking for 2 s
  EXPECT_LT(engine::Distance(stage.Part(&Man::BodyParts::Chest)->position(), chest), 0.2f)
      << "a struggle, not a drift away";
  // 2 + 100 + 45 frames are 2.94 s and the next ten make 3.14 s, so the 3 s hold must end between
  // the two checks.
  RunFrames(45);
  ASSERT_TRUE(webRef) << "still held at 2.9 s";
  EXPECT_TRUE(bodies[0]->isKinematic());
  RunFrames(10);
  EXPECT_FALSE(webRef) << "the web is gone after 3 s";
  for (auto* b : bodies) EXPECT_FALSE(b->isKinematic()) << b->gameObject()->Name();
}

// The missile starts at the origin facing +z, under an object that carries the level interface and
// receives the explosion. Speed and turn rate are set here so the tests can work out distances and
// angles.
class MissileTest : public HazardsTest {
 protected:
  MissileTest() {
    levelRoot = scene.CreateObject("Level");
    levelRoot->AddComponent<TestLevelRoot>();
    auto* go = scene.CreateObject("Missile", levelRoot->transform());
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    missile = go->AddComponent<HomingMissile>();
    missile->explosionEffect = Effect("Boom");
    missile->speed = 5;
    missile->rotationSpeed = 2;
    missileRef = go;
  }
  engine::GameObject* levelRoot = nullptr;
  HomingMissile* missile = nullptr;
  engine::Ref<engine::GameObject> missileRef;
};

TEST_F(MissileTest, ItTurnsAtMostItsRateTowardsTheManAndFliesOn) {
  auto* man = Body(Vector3(0, 0, -30));  // right behind it
  RunFrames(1);  // its first frame finds him and makes the first turn
  ASSERT_EQ(missile->Target(), man->transform());
  const float turned = engine::Angle(missile->transform()->Forward(), engine::kForward);
  EXPECT_NEAR(turned, glm::degrees(2 * 0.02f), 0.01f) << "0.04 rad in a 0.02 s frame, not the 180 it would need";
  EXPECT_NEAR(engine::Distance(missile->transform()->Position(), Vector3(0.0f)), 5 * 0.02f, 1e-4f);
  // At 2 rad/s the half turn takes about 1.57 s of these 3 s. At 5 m/s the flight covers about 15
  // m, so the missile cannot yet have reached the man 30 m off and is still there to be asked.
  RunFrames(150);
  const Vector3 toMan = engine::Normalize(man->position() - missile->transform()->Position());
  EXPECT_GT(engine::Dot(missile->transform()->Forward(), toMan), 0.95f) << "it has come round onto him";
}

TEST_F(MissileTest, OnlyTouchingTheManSetsItOff) {
  missile->speed = 4;
  auto* crate = Body(Vector3(0, 0, 1), 1, "Untagged");
  RunFrames(30);
  EXPECT_FALSE(missile->Exploded()) << "a crate in its way";
  EXPECT_TRUE(missileRef);
  scene.Destroy(crate->gameObject());
  // 1.2 m ahead less the two radii of 0.3 and 0.2 leaves 0.7 m to fly, under 0.2 s at 4 m/s; the
  // thirty frames below are 0.6 s.
  Body(missile->transform()->Position() + missile->transform()->Forward() * 1.2f);
  RunFrames(30);
  EXPECT_FALSE(missileRef) << "it exploded and is gone";
  engine::GameObject* boom = scene.Find("Boom");
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->transform()->Parent(), levelRoot->transform()) << "its explosion shows under the level";
}

TEST_F(MissileTest, WithoutAManItKeepsLookingAndStaysPut) {
  RunFrames(10);
  EXPECT_FALSE(missile->Target());
  EXPECT_EQ(missile->transform()->Position(), Vector3(0.0f));
  Body(Vector3(10, 0, 0));
  RunFrames(2);
  EXPECT_TRUE(missile->Target());
}

TEST_F(HazardsTest, AMagnetTurnsToFaceTheMan) {
  Body(Vector3(10, 0, 0));
  auto* magnet = scene.CreateObject("Magnet")->AddComponent<Magnet>();
  magnet->rotationSpeed = 5;
  RunFrames(100);
  EXPECT_GT(engine::Dot(magnet->transform()->Forward(), engine::kRight), 0.999f);
  EXPECT_EQ(magnet->transform()->Position(), Vector3(0.0f)) << "it only turns";
}

class SharkTest : public HazardsTest {
 protected:
  engine::Transform* Point(const Vector3& at) {
    auto* go = scene.CreateObject("Point");
    go->transform()->SetPosition(at);
    return go->transform();
  }
  template <class Shark>
  Shark* MakeShark(bool kinematic) {
    auto* go = scene.CreateObject("Shark");
    go->AddComponent<engine::BoxCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(false);
    return go->AddComponent<Shark>();
  }
  // Counts the live splashes by their DestroyAfter, which comes from the sharks, as the template
  // has no components. The long effectDuration in the tests keeps an earlier splash in the count.
  size_t Effects() { return scene.FindObjectsOfType<DestroyAfter>().size(); }
};

TEST_F(SharkTest, ADivingSharkReachesBWaitsAndReappearsAtAWithANewSplash) {
  auto* shark = MakeShark<SharkDive>(true);
  shark->pointA = Point(Vector3(0, 0, 0));
  shark->pointB = Point(Vector3(20, 0, 0));
  shark->diveEffect = Effect("Splash");
  shark->effectDuration = 10;
  auto* rb = shark->GetComponent<engine::Rigidbody>();
  RunFrames(1);
  EXPECT_EQ(Effects(), 1u);
  RunFrames(100);  // 2 s at 10 m/s (its first move shows in the step after its first frame)
  EXPECT_NEAR(rb->position().x, 20, 0.11f);
  EXPECT_TRUE(shark->IsRespawning());
  // Ninety frames are 1.8 s, inside its wait of about 2 s; the twelve after them pass the end of
  // it. At 0.2 m a frame it can then be only a few steps beyond A, hence the limit of 2 m.
  RunFrames(90);
  EXPECT_NEAR(rb->position().x, 20, 0.11f) << "waiting at B";
  RunFrames(12);
  EXPECT_FALSE(shark->IsRespawning());
  EXPECT_LT(rb->position().x, 2) << "back at A";
  EXPECT_EQ(Effects(), 2u);
}

TEST_F(SharkTest, AFastSharkStopsAtBInsteadOfJumpingAcrossIt) {
  auto* shark = MakeShark<SharkDive>(true);
  shark->pointA = Point(Vector3(0, 0, 0));
  shark->pointB = Point(Vector3(25, 0, 0));
  shark->speed = 60;  // 1.2 m a step, far more than the 0.1 m that counts as there
  // Twenty steps bring it to 24 m. A full step 21 would land on 25.2, already 0.2 m beyond B and
  // outside the 0.1 m, so it would miss the point; the last step has to be cut to what is left.
  RunFrames(25);
  EXPECT_TRUE(shark->IsRespawning());
  EXPECT_NEAR(shark->GetComponent<engine::Rigidbody>()->position().x, 25, 1e-3f);
}

TEST_F(SharkTest, ASharkWithoutABodySaysSoAndStaysOff) {
  auto* go = scene.CreateObject("Shark");
  auto* dive = go->AddComponent<SharkDive>();
  auto* patrol = go->AddComponent<SharkPatrol>();
  RunFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "SharkDive script requires a Rigidbody component."));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "SharkPatrol script requires a Rigidbody component."));
  EXPECT_FALSE(dive->enabled());
  EXPECT_FALSE(patrol->enabled());
}

TEST_F(SharkTest, APatrollingSharkLeapsItsDelayAfterEachEndAndHeadsBack) {
  // Not kinematic, since a kinematic body takes no impulse, and without gravity, so the leap's
  // upward speed is still whole when it is read.
  auto* shark = MakeShark<SharkPatrol>(false);
  shark->transform()->SetPosition(Vector3(5, 0, 0));
  shark->pointA = Point(Vector3(0, 0, 0));
  shark->pointB = Point(Vector3(10, 0, 0));
  shark->jumpForce = 8;
  shark->jumpDelay = 0.5f;
  shark->jumpEffect = Effect("Splash");
  shark->effectDuration = 10;
  auto* rb = shark->GetComponent<engine::Rigidbody>();
  RunFrames(52);  // 1 s at 5 m/s to A
  EXPECT_EQ(shark->TargetPoint(), shark->pointB.Get());
  EXPECT_TRUE(shark->CanJump());
  EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
  // 27 frames are 0.54 s, enough to pass the 0.5 s delay that began at A. The shark has kept
  // swimming meanwhile, about 2.7 m towards B.
  RunFrames(27);
  EXPECT_FALSE(shark->CanJump());
  EXPECT_NEAR(rb->velocity().y, 8.0f / rb->mass(), 0.05f) << "the leap's impulse";
  EXPECT_EQ(Effects(), 1u);
  EXPECT_GT(rb->position().x, 1) << "on its way back to B";
}

}  // namespace
