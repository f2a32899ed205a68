// The course's animated pieces: level-driven movers and rotators at the ends of their legs and
// turns and with times that would divide by zero, the self-running slide, turn and appearance,
// the soft sky's push, the flickering light, the scrolling texture, and the level's set-up that
// gathers and steps them.
#include "course/CourseTypes.h"
#include "course/DelayedAppearance.h"
#include "course/FlickerLight.h"
#include "course/MoveObject.h"
#include "course/MovingObject.h"
#include "course/RotateObject.h"
#include "course/RotatingObject.h"
#include "course/SoftSky.h"
#include "course/UVOffset.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "player/ManStandup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Vector3;

namespace {

// Ordered comparisons with NaN are false, so a check such as time <= 0 lets it through; that is
// why it has its own place among the bad times.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Steps the physics world in the scene's fixed pass, as the game controller does.
class WorldStepper : public engine::Component {
 public:
  void FixedUpdate() override { engine::Physics::Simulate(0.02f); }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class MoversTest : public gametest::GameFixture {
 protected:
  MoversTest() { RegisterCourseTypes(engine::ComponentRegistry::Instance()); }

  // A kinematic block with a MoveObject over targets at these x positions.
  MoveObject* Mover(std::vector<float> xs, float legTime, bool oneWay,
                    MoveObject::InterpolationType ease = MoveObject::InterpolationType::Linear) {
    auto* go = scene.CreateObject("Mover");
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::Rigidbody>();
    auto* m = go->AddComponent<MoveObject>();
    for (size_t i = 0; i < xs.size(); ++i) {
      auto* t = scene.CreateObject("T" + std::to_string(i));
      t->transform()->SetPosition(Vector3(xs[i], 0, 0));
      m->targets.emplace_back(t->transform());
    }
    m->legTime = legTime;
    m->oneWay = oneWay;
    m->interpolation = ease;
    // Comes last, once the targets and times are set. The body was added as a free one;
    // ManualStart is what makes it kinematic.
    m->ManualStart();
    return m;
  }
  // Level-driven steps of 0.02 s, each followed by the world's step; the body's x after them.
  float StepMover(MoveObject* m, int steps) {
    // The mover goes first and the world's step follows, so that the move it asks for has reached
    // the body by the time x is read.
    for (int i = 0; i < steps; ++i) {
      m->ManualFixedUpdate(0.02f);
      engine::Physics::Simulate(0.02f);
    }
    return m->GetComponent<engine::Rigidbody>()->position().x;
  }
};

TEST_F(MoversTest, AMoveObjectVisitsItsTargetsInTurnLoopingOrOneWay) {
  struct Case {
    bool oneWay;
    float seconds, x;
    int index;  // -1: either side of a leg's end
  } cases[] = {
      // Targets at 0, 10, 20, legs of 2 s: looping, the last leg runs back to the first target,
      // which it reaches after 6 s.
      {false, 1, 5, 0}, {false, 3, 15, 1}, {false, 5, 10, 2}, {false, 6, 0, -1}, {false, 7, 5, 0},
      // One-way, it rests on the last target from 4 s on.
      {true, 4, 20, -1}, {true, 4.5f, 20, 1}, {true, 9, 20, 1},
  };
  // At 5 s the looping mover is half way along its third leg, from 20 back to 0, so x is 10 at
  // index 2; at 7 s it is 1 s into the first leg again. One-way there are two legs, and the index
  // stays on the last, 1.
  for (const Case& c : cases) {
    MoveObject* m = Mover({0, 10, 20}, 2, c.oneWay);
    EXPECT_NEAR(StepMover(m, static_cast<int>(std::lround(c.seconds / 0.02f))), c.x, 0.05f)
        << (c.oneWay ? "one-way" : "looping") << " after " << c.seconds << " s";
    if (c.index >= 0) EXPECT_EQ(m->Index(), c.index) << c.seconds;
    EXPECT_TRUE(m->GetComponent<engine::Rigidbody>()->isKinematic());
  }
}

TEST_F(MoversTest, TheExponentialEaseIsHalfDoneAtATenthOfALeg) {
  // The values fit 1 - 2^(-10t): t = 0.1 gives 1 - 1/2, and t = 1 gives 1 - 1/1024 = 0.9990, so
  // the curve by itself ends a thousandth short of the whole way.
  EXPECT_NEAR(MoveObject::Ease(MoveObject::InterpolationType::Exponential, 0.1f), 0.5f, 1e-6f);
  EXPECT_NEAR(MoveObject::Ease(MoveObject::InterpolationType::Exponential, 1), 0.999f, 0.0005f);
  EXPECT_LT(MoveObject::Ease(static_cast<MoveObject::InterpolationType>(2), 0.5f), 0) << "an unknown ease moves nothing";
  MoveObject* m = Mover({0, 10}, 2, true, MoveObject::InterpolationType::Exponential);
  EXPECT_NEAR(StepMover(m, 10), 5, 0.05f);
}

TEST_F(MoversTest, ALegOfNoTimeIsAnInstantMoveNotANaN) {
  for (float legTime : {0.0f, -1.0f, kNaN}) {
    MoveObject* oneWay = Mover({0, 10, 20}, legTime, true);
    const float x = StepMover(oneWay, 3);
    EXPECT_FLOAT_EQ(x, 20) << "one-way, leg time " << legTime;
    MoveObject* looping = Mover({0, 10, 20}, legTime, false);
    // Looked at after each single step, so a place between two targets or a NaN cannot slip by;
    // NaN equals none of the three.
    for (int step = 0; step < 7; ++step) {
      const float at = StepMover(looping, 1);
      EXPECT_TRUE(at == 0 || at == 10 || at == 20) << "looping, leg time " << legTime << ": at " << at;
    }
  }
  EXPECT_EQ(log.Count(engine::LogType::Warning), 6) << "each mover says so once";
}

TEST_F(MoversTest, ARotateObjectTurnsAbsolutelyFromItsInitialAngle) {
  auto* go = scene.CreateObject("Bar");
  go->transform()->SetRotation(engine::Euler(0, 33, 0));  // replaced, not added to
  auto* r = go->AddComponent<RotateObject>();
  r->axis = RotateObject::Axis::Z;
  r->turnTime = 4;
  r->initialAngle = 90;
  r->ManualStart();
  // Angle gives the unsigned difference, 0 to 180, so this reading cannot tell 90 from 270. The
  // later checks therefore compare RotationAt with the expected rotation itself.
  auto angleAfter = [&](int steps) {
    for (int i = 0; i < steps; ++i) r->ManualFixedUpdate(0.02f);
    return engine::Angle(go->transform()->Rotation(), engine::AngleAxis(0, engine::kForward));
  };
  EXPECT_NEAR(angleAfter(50), 180, 0.01f) << "after 1 s: 90 + 90";
  EXPECT_NEAR(angleAfter(150), 90, 0.05f) << "after 4 s: a whole turn, back at 90";

  r->counterClockwise = true;
  EXPECT_NEAR(engine::Angle(r->RotationAt(1), engine::AngleAxis(0, engine::kForward)), 0, 0.01f);
  r->interpolation = RotateObject::InterpolationType::Exponential;
  r->counterClockwise = false;
  // 0.4 s is a tenth of the 4 s turn, which the ease makes a half: 90 + 180 = 270.
  EXPECT_NEAR(engine::Angle(r->RotationAt(0.4f), engine::AngleAxis(270, engine::kForward)), 0, 0.01f)
      << "half a turn done after a tenth of it";
}

TEST_F(MoversTest, ATurnOfNoTimeStandsAtItsInitialAngle) {
  for (float turnTime : {0.0f, -2.0f, kNaN}) {
    auto* go = scene.CreateObject("Bar");
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* r = go->AddComponent<RotateObject>();
    r->axis = RotateObject::Axis::Y;
    r->turnTime = turnTime;
    r->initialAngle = 30;
    r->ManualStart();
    for (int i = 0; i < 5; ++i) {
      r->ManualFixedUpdate(0.02f);
      engine::Physics::Simulate(0.02f);
    }
    // Read from the body after real physics steps, since a NaN from dividing by the turn time
    // would be handed on to the physics world there.
    const engine::Quaternion q = go->GetComponent<engine::Rigidbody>()->rotation();
    ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x)) << turnTime;
    EXPECT_NEAR(engine::Angle(q, engine::AngleAxis(30, engine::kUp)), 0, 0.05f) << turnTime;
  }
}

TEST_F(MoversTest, AMovingObjectOpensWaitsClosesAndRestsClosedForTwiceItsOpenDelay) {
  auto* go = scene.CreateObject("Door");
  auto* m = go->AddComponent<MovingObject>();
  m->shouldLoop = true;
  // A straight curve makes the way opened proportional to the time: 5 m over 2 s is 2.5 m/s.
  m->openCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  auto x = [&] { return go->transform()->Position().x; };
  // Opens over 2 s after 1 s, open 1 s, closes over 0.5 / 3 s, closed 2 s, opens again.
  struct Mark {
    float at, x;
  } marks[] = {{0.9f, 0}, {2.0f, 2.5f}, {3.1f, 5}, {3.9f, 5}, {4.4f, 0}, {6.0f, 0}, {7.2f, 2.58f}};
  float t = 0;
  for (const Mark& mark : marks) {
    // Runs just the frames since the previous mark, 45 for the first and 55 for the second. The
    // second opening starts at 1 + 2 + 1 + 0.167 + 2 = 6.167 s, so at 7.2 s the door has moved
    // 1.033 * 2.5 = 2.58 m.
    RunFrames(static_cast<int>(std::lround((mark.at - t) / 0.02f)));
    t = mark.at;
    EXPECT_NEAR(x(), mark.x, 0.3f) << "at " << mark.at << " s";
  }
  EXPECT_EQ(m->OpenPosition(), Vector3(5, 0, 0));
}

TEST_F(MoversTest, ARotatingObjectTurnsForASecondAfterItsDelay) {
  auto* go = scene.CreateObject("Gate");
  auto* r = go->AddComponent<RotatingObject>();
  r->delay = 0.5f;
  r->rotationSpeed = 90;
  RunFrames(20);
  EXPECT_NEAR(engine::Angle(go->transform()->Rotation(), engine::Identity()), 0, 0.01f) << "still waiting";
  // 100 frames in all are 2 s, past the end of the turn at 0.5 + 1 s. The tolerance of 2 degrees
  // is about one frame's turn, 1.8.
  RunFrames(80);
  EXPECT_NEAR(engine::Angle(go->transform()->Rotation(), engine::Identity()), 90, 2) << "one second at 90 a second";
  RunFrames(50);
  EXPECT_NEAR(engine::Angle(go->transform()->Rotation(), engine::Identity()), 90, 2) << "once, without looping";
}

TEST_F(MoversTest, ADelayedAppearanceIsNeitherSeenNorSolidUntilItsTime) {
  auto* go = scene.CreateObject("Wall");
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto* collider = go->AddComponent<engine::BoxCollider>();
  // Added after the renderer and collider it has to switch off. They are checked at 0.04 s and at
  // 1.04 s, either side of the 1 s delay.
  go->AddComponent<DelayedAppearance>()->delay = 1;
  RunFrames(2);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FALSE(collider->enabled());
  RunFrames(50);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_TRUE(collider->enabled());
}

class SoftSkyTest : public MoversTest {
 protected:
  SoftSkyTest() {
    // The mover tests call Simulate themselves; these run whole frames, so the world is stepped by
    // a component here and not in the base fixture.
    scene.CreateObject("World")->AddComponent<WorldStepper>();
    auto* go = scene.CreateObject("Sky");
    // With its centre at y 10 and a scale of 10, world height y is local height (y - 10) / 10: 14
    // becomes 0.4 and 12 becomes 0.2.
    go->transform()->SetPosition(Vector3(0, 10, 0));
    go->transform()->SetLocalScale(Vector3(10, 10, 10));
    go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    sky = go->AddComponent<SoftSky>();
    sky->gravity = Vector3(0, -9.8f, 0);
    sky->gravityScaleMin = 0.5f;
    sky->gravityScaleMax = 2;
  }
  // A body without gravity at world height y; `colliders` spheres on its own object.
  engine::Rigidbody* Body(float y, int colliders = 1) {
    auto* go = scene.CreateObject("Body");
    go->transform()->SetPosition(Vector3(0, y, 0));
    for (int i = 0; i < colliders; ++i) go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
  }
  SoftSky* sky = nullptr;
};

TEST_F(SoftSkyTest, ThePushGrowsWithHeightAndStopsAtTheVolumesTopAndBottom) {
  struct Case {
    float localHeight;
    float scale;  // of gravity
  } cases[] = {{0.4f, 0.9f * 2 + 0.1f * 0.5f}, {-0.4f, 0.1f * 2 + 0.9f * 0.5f}, {0, 1.25f}, {0.6f, 0}, {-0.5f, 0}};
  // With t = local height + 0.5, the scale is t * gravityScaleMax + (1 - t) * gravityScaleMin: at
  // 0.4 it is 0.9 * 2 + 0.1 * 0.5 = 1.85, a push of -18.13. Height -0.5 itself already counts as
  // outside and gives nothing, not the minimum.
  for (const Case& c : cases) {
    const Vector3 push = sky->PushAt(Vector3(0, c.localHeight, 0));
    EXPECT_NEAR(push.y, -9.8f * c.scale, 1e-4f) << c.localHeight;
    EXPECT_EQ(push.x, 0);
  }
  sky->gravity = Vector3(0, 0, 0);
  EXPECT_EQ(sky->PushAt(Vector3(0, 0.1f, 0)), Vector3(0.0f)) << "no gravity, no push";
}

TEST_F(SoftSkyTest, EachBodyInsideIsPushedOnceAndNotAfterItLeavesOrIsGone) {
  engine::Rigidbody* twice = Body(14, 2);  // local height 0.4, two colliders
  engine::Rigidbody* other = Body(12);
  RunFrames(2);
  ASSERT_EQ(sky->Targets().size(), 2u);
  const float before = twice->velocity().y;
  RunFrames(1);
  // One push a step: 9.8 x 1.85 m/s^2 for 0.02 s, not twice that.
  EXPECT_NEAR(twice->velocity().y - before, -9.8f * 1.85f * 0.02f, 0.01f);
  scene.Destroy(other->gameObject());
  RunFrames(1);
  EXPECT_EQ(sky->Targets().size(), 1u) << "a body destroyed inside drops out";
  twice->transform()->SetPosition(Vector3(30, 14, 0));
  twice->SetVelocity(Vector3(0.0f));
  // Two frames for the exit to be noticed; the speed is then compared with itself, as a push
  // before the exit may have left some.
  RunFrames(2);
  EXPECT_TRUE(sky->Targets().empty());
  const float outside = twice->velocity().y;
  RunFrames(3);
  EXPECT_FLOAT_EQ(twice->velocity().y, outside) << "a body that left is no longer pushed";
}

TEST_F(MoversTest, AFlickerLightFadesToOneThenToRandomLevelsInItsRange) {
  engine::Random::InitState(7);
  auto* go = scene.CreateObject("Lamp");
  auto* light = go->AddComponent<engine::Light>();
  light->intensity = 3;
  auto* flicker = go->AddComponent<FlickerLight>();
  flicker->AccelerateTime = 0.1f;
  RunFrames(3);  // the first step at start, then three more: 0.08 of the 0.1 s fade
  EXPECT_NEAR(light->intensity, 3 + 0.8f * (1 - 3), 1e-4f);
  for (int i = 0; i < 200; ++i) {
    RunFrames(1);
    EXPECT_GE(light->intensity, 0.5f - 1e-4f);
    EXPECT_LE(light->intensity, 3.0f);
  }
  EXPECT_GE(flicker->TargetIntensity(), 0.5f);
  EXPECT_LE(flicker->TargetIntensity(), 2.3f);
}

TEST_F(MoversTest, AUVOffsetScrollsItsOwnMaterialInTheCoordinateItsFlagNames) {
  auto shared = std::make_shared<engine::Material>();
  for (bool scrollY : {true, false}) {
    auto* go = scene.CreateObject("Water");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(shared);
    auto* uv = go->AddComponent<UVOffset>();
    uv->scrollY = scrollY;
    uv->scrollSpeed = 0.25f;
    RunFrames(20);
    // GetMaterial gives the renderer a material of its own, which is why the shared one can still
    // be at zero at the end.
    const engine::Vector2 o = r->GetMaterial()->MainTextureOffset();
    // The offset follows the engine's clock, not the object's age, so the second object starts
    // where the time has got to. It wraps at 1: 4.8 s at 0.25 is 1.2 and gives 0.2. With scrollY
    // set it is x that moves and y that stays 0.
    const float t = static_cast<float>(std::fmod(engine::Time::TimeSinceStart() * 0.25, 1.0));
    EXPECT_NEAR(scrollY ? o.x : o.y, t, 1e-5f) << scrollY;
    EXPECT_EQ(scrollY ? o.y : o.x, 0);
  }
  EXPECT_EQ(shared->MainTextureOffset(), engine::Vector2(0.0f)) << "the shared material stays still";
}

TEST_F(MoversTest, TheLevelStartsItsMoversAndStepsThemAfterTheMan) {
  Main* main = MakeMain({{"Coin", "0"}});
  auto* levelObject = scene.CreateObject("Level");
  auto* level = levelObject->AddComponent<Level>();
  level->playerRoot = scene.CreateObject("PlayerRoot", levelObject->transform())->transform();
  auto* block = scene.CreateObject("Block", levelObject->transform());
  block->AddComponent<engine::BoxCollider>();
  block->AddComponent<engine::Rigidbody>();
  auto* mover = block->AddComponent<MoveObject>();
  for (float x : {0.0f, 10.0f}) {
    auto* t = scene.CreateObject("T", levelObject->transform());
    t->transform()->SetPosition(Vector3(x, 0, 0));
    mover->targets.emplace_back(t->transform());
  }
  auto* bar = scene.CreateObject("Bar", levelObject->transform())->AddComponent<RotateObject>();
  bar->turnTime = 2;
  auto* bystander = scene.CreateObject("Bystander", levelObject->transform())->AddComponent<ManStandup>();
  // The level gathers what lies below its own object, so the pieces are all made under it first.
  // ManualStart then starts the movers as well, which shows in the block's body turning kinematic.
  level->ManualStart(main, "", testman::PlayerTemplate(), nullptr);
  ASSERT_EQ(level->MoveObjects().size(), 1u);
  ASSERT_EQ(level->RotateObjects().size(), 1u);
  ASSERT_EQ(level->ManStandups().size(), 1u);
  EXPECT_EQ(level->ManStandups()[0].Get(), bystander);
  EXPECT_TRUE(block->GetComponent<engine::Rigidbody>()->isKinematic()) << "started at set-up";
  Dovra::PointerState pointers;
  // 25 steps are 0.5 s: half way along the block's leg of 10 m and a quarter of the bar's 2 s
  // turn.
  for (int i = 0; i < 25; ++i) {
    level->ManualFixedUpdate(0.02f, pointers);
    engine::Physics::Simulate(0.02f);
  }
  EXPECT_NEAR(block->GetComponent<engine::Rigidbody>()->position().x, 5, 0.05f);
  EXPECT_NEAR(bar->Time(), 0.5f, 1e-4f);
  // DestroyImmediate takes the block away at once, without waiting for the end of a frame, after
  // the level has already gathered it. The bar's extra 0.02 s shows that the pass still reaches
  // the other pieces.
  scene.DestroyImmediate(block);
  level->ManualFixedUpdate(0.02f, pointers);  // a mover that is gone is skipped
  EXPECT_NEAR(bar->Time(), 0.52f, 1e-4f);
}

}  // namespace
