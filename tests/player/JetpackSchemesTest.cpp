// The rotation schemes of ControlVersion 5 to 10, their second input mode, and the rocket that
// flies the same way: which way a drag turns the flyer, where the fingers put the jets, the
// softened downward thrust, the burner's fade and a flyer that never breaks.
#include "ManFixture.h"
#include "player/JetpackMath.h"

#include <cmath>

namespace jetflight::testing {
namespace {

using engine::Vector3;

TEST(JetpackMathTest, HeadingAndThrustOfTheRotationSchemes) {
  EXPECT_FLOAT_EQ(jetpack::HeadingOf({0, 0, 1}), 0);
  EXPECT_FLOAT_EQ(jetpack::HeadingOf({1, 0, 0}), 90);
  EXPECT_FLOAT_EQ(jetpack::HeadingOf({0, 0, -1}), 180);
  struct Case {
    Vector3 up;
    bool halve;
    Vector3 force;  // at power 1 and jet power 100
  } cases[] = {
      {{0, 1, 0}, true, {0, 100, 0}},    // upright: nothing to soften
      {{0, -1, 0}, false, {0, -100, 0}},  // upside down under scheme 9
      {{0, -1, 0}, true, {0, -50, 0}},    // and under scheme 10
      {{0.6f, -0.8f, 0}, true, {60, -40, 0}},  // the sideways part stays
  };
  for (const Case& c : cases) {
    const Vector3 f = jetpack::JetThrust(1, 100, c.up, c.halve);
    EXPECT_NEAR(f.x, c.force.x, 1e-3f);
    EXPECT_NEAR(f.y, c.force.y, 1e-3f);
  }
  EXPECT_EQ(jetpack::JetThrust(0, 100, {0, 1, 0}, false), Vector3(0.0f)) << "a jet at 0 is off";
  EXPECT_EQ(jetpack::NormalizedOrIdentity(engine::Quaternion(0, 0, 0, 0)), engine::Quaternion(1, 0, 0, 0));
}

class SchemesTest : public ManFixture {
 protected:
  // Starts a flyer in the air, presses in the middle of the screen, drags by (dx, dy) normalised
  // units and runs one physics step: the torque the control gave.
  Vector3 TorqueAfterDrag(const std::string& controlVersion, float dx, float dy,
                          const std::string& templatePath = "PlayerPrefabs/Jetpack") {
    Spawn({0, 5, 0}, {{"Control3", controlVersion}, {"InitialBoost", "0"}}, templatePath);
    Press(0, Px(0.5f, 0.8f));
    Update();
    Move(0, Px(0.5f + dx, 0.8f + dy));
    Update();
    ManStage::Step();
    return control ? control->LastControlTorque() : rocket->LastControlTorque();
  }
};

// A drag to the right rolls the flyer right (a negative turn about world forward), up leans it
// forward (a positive turn about world right), for every rotation scheme and the rocket.
TEST_F(SchemesTest, EachSchemeTurnsTheWayTheDragAsks) {
  struct Drag {
    const char* name;
    float dx, dy;
    int axis, sign;
  } drags[] = {{"right", 0.3f, 0, 2, -1}, {"left", -0.3f, 0, 2, 1}, {"up", 0, 0.3f, 0, 1}, {"down", 0, -0.3f, 0, -1}};
  struct Flyer {
    const char* version;
    const char* templatePath;
  } flyers[] = {{"5", "PlayerPrefabs/Jetpack"}, {"6", "PlayerPrefabs/Jetpack"}, {"7", "PlayerPrefabs/Jetpack"},
                {"8", "PlayerPrefabs/Jetpack"}, {"9", "PlayerPrefabs/Jetpack"}, {"10", "PlayerPrefabs/Jetpack"},
                {"12", "PlayerPrefabs/Jetpack"}, {"4", "PlayerPrefabs/Rocket"}};
  for (const Flyer& f : flyers)
    for (const Drag& d : drags) {
      const Vector3 t = TorqueAfterDrag(f.version, d.dx, d.dy, f.templatePath);
      EXPECT_EQ(t[d.axis] > 0 ? 1 : -1, d.sign)
          << f.templatePath << " ControlVersion " << f.version << ", drag " << d.name << ": torque " << t.x << ", " << t.y
          << ", " << t.z;
      scene.DestroyImmediate(root);
      fingers.clear();
      pointers.ResetDownPointers();
    }
}

TEST_F(SchemesTest, SchemeThreeStillFliesWithoutTheRotationController) {
  EXPECT_EQ(TorqueAfterDrag("4", 0.3f, 0), Vector3(0.0f));
}

TEST_F(SchemesTest, TheSecondInputModePutsTheJetsWhereTheFingersAre) {
  Spawn({0, 5, 0}, {{"Control3", "8"}, {"InitialBoost", "0"}});
  Press(0, Px(0.5f, 0.8f));
  Frame();
  EXPECT_FLOAT_EQ(control->JetL(), 1);
  EXPECT_FLOAT_EQ(control->JetR(), 1);
  Release(0);
  Frame();
  EXPECT_EQ(control->JetL(), 0);
  Press(0, Px(0.75f, 0.8f));  // a press right of the middle steers right at once
  Frame();
  EXPECT_NEAR(control->JetL(), 1.55f, 1e-4f);
  EXPECT_NEAR(control->JetR(), 0.45f, 1e-4f);
  Move(0, Px(0.85f, 0.9f));
  Frame();
  EXPECT_NEAR(control->PointerDeltaSum().x, 0.1f, 1e-4f);
  EXPECT_NEAR(control->JetL(), 1 + 2.2f * 0.35f, 1e-4f);
  // A second finger moves the mean at a jump: taken as a new press, it adds no drag.
  Press(1, Px(0.25f, 0.9f));
  Frame();
  EXPECT_NEAR(control->PointerDeltaSum().x, 0.1f, 1e-4f);
  EXPECT_NEAR(control->InitialPointerDownPos().x, 0.05f, 1e-4f);
  EXPECT_NEAR(control->JetL(), 1 + 2.2f * 0.15f, 1e-4f);
}

TEST_F(SchemesTest, AStepOfAtLeastTheSmoothingTimeJumpsToTheTargets) {
  Spawn({0, 5, 0}, {{"Control3", "9"}, {"InitialBoost", "0"}});
  Press(0, Px(0.5f, 0.8f));
  Update();
  Move(0, Px(0.6f, 0.9f));
  Update();
  control->Control9(1.0f / 24, 30, 1.5f, 1.5f);
  EXPECT_NEAR(control->SmoothedTargetRollAngle(), -0.1f * 90 * 1.5f, 1e-3f);
  EXPECT_NEAR(control->SmoothedTargetPitchAngle(), 30 + 0.1f * 90 * 1.5f, 1e-3f);
}

class RocketTest : public ManFixture {
 protected:
  void SetUp() override {
    BigGround();
    Spawn({0, 0, 0}, {{"InitialBoost", "0"}}, "PlayerPrefabs/Rocket");
  }
};

TEST_F(RocketTest, TheBurnerGrowsHalfWayEachFrameAndIsGoneOnceItHasNearlyFaded) {
  Frames(5);
  EXPECT_EQ(rocket->BurnerSize(), 0);
  Press(0, Px(0.5f, 0.8f));
  for (float size : {0.5f, 0.75f, 0.875f}) {
    Frame();
    EXPECT_FLOAT_EQ(rocket->BurnerSize(), size);
  }
  EXPECT_TRUE(rocket->burner->IsEmitting());
  Release(0);
  float last = rocket->BurnerSize();
  int frames = 0;
  while (rocket->BurnerSize() > 0 && frames < 100) {
    Frame();
    ++frames;
    if (rocket->BurnerSize() > 0) EXPECT_FLOAT_EQ(rocket->BurnerSize(), last / 2);
    last = rocket->BurnerSize();
  }
  EXPECT_EQ(frames, 7) << "0.875 halves below a hundredth in seven frames, then it is 0";
  EXPECT_FALSE(rocket->burner->IsEmitting()) << "stopped once the size reached 0";
  Frames(200);
  EXPECT_EQ(rocket->BurnerSize(), 0) << "and stays 0, not ever smaller numbers";
}

TEST_F(RocketTest, APressPushesAlongItsAxisAndLeansItToItsFlightPitch) {
  Frames(30);  // settled on its fins
  const float standing = rocket->body->position().y;
  Press(0, Px(0.5f, 0.8f));
  Frames(60);
  EXPECT_GT(rocket->body->position().y, standing + 0.5f) << "lifted off";
  EXPECT_NEAR(rocket->SmoothedTargetPitchAngle(), rocket->controlPitchAngle, 0.5f) << "in the air, its flight lean";
  EXPECT_NEAR(rocket->SmoothedTargetRollAngle(), 0, 1e-4f) << "no drag, no roll";
}

TEST_F(RocketTest, ItNeverBreaksNeverTakesDamageAndLeavesNoGhost) {
  rocket->body->transform()->SetPosition({0, 40, 0});
  rocket->body->SetVelocity({0, -30, 0});
  Frames(150);  // a crash into the ground at over 30 m/s
  EXPECT_EQ(rocket->BrokenCount, 0);
  EXPECT_EQ(rocket->body->Damage(), 0);
  EXPECT_FALSE(rocket->IsEffectsDamage(1e9f));
  EXPECT_EQ(rocket->RecordingGhostData(), nullptr);
  EXPECT_EQ(player->RecordingGhostData(), nullptr);
  EXPECT_EQ(rocket->EnumerateParts(), std::vector<ManPart*>{rocket->body.Get()});
  rocket->Destruct(0.02f);  // does nothing
  EXPECT_FALSE(rocket->body->IsBroken());
}

}  // namespace
}  // namespace jetflight::testing
