// The jetpack control's rules: the drag input, the ignition boost, the gate speed boost, the
// shield, breakable-object records and destruction.
#include "ManFixture.h"
#include "player/CourseHooks.h"
#include "player/JetpackMath.h"

#include <cfloat>

namespace jetflight::testing {
namespace {

using engine::Vector3;

// The curve is flat at both ends: a straight line would give 1.9 at 0.02 s and 1.1 at 0.18 s,
// outside the rows below. Halfway, at 0.1 s, it passes 1.5.
TEST(JetpackMathTest, IgnitionBoostEasesFromTwoToOneWithinAFifthOfASecond) {
  struct Case {
    float count, lo, hi;
  } cases[] = {{0, 2, 2},           {0.02f, 1.99f, 2.0f}, {0.1f, 1.49f, 1.51f},
               {0.18f, 1, 1.001f}, {0.2f, 1, 1},        {5, 1, 1}};
  for (const Case& c : cases) {
    const float m = jetpack::IgnitionBoost(c.count);
    EXPECT_GE(m, c.lo) << c.count;
    EXPECT_LE(m, c.hi) << c.count;
  }
  // The table's bounds include 2 and 1 themselves, so these two checks make sure the easing has
  // begun by 0.02 s and has not ended by 0.18 s.
  EXPECT_LT(jetpack::IgnitionBoost(0.02f), 2.0f);
  EXPECT_GT(jetpack::IgnitionBoost(0.18f), 1.0f);
}

// The difference is taken the short way, but the result is not wrapped: from 350 to 10 is +20, and
// half of that gives 360, not 0.
TEST(JetpackMathTest, AnglesStepTheShortWayRound) {
  struct Case {
    float c, g, k, out;
  } cases[] = {{0, 90, 0.5f, 45}, {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 180, 1, 180}, {0, -90, 1, -90}};
  for (const Case& c : cases) EXPECT_NEAR(jetpack::StepAngle(c.c, c.g, c.k), c.out, 1e-3f) << c.c << "->" << c.g;
}

class JetpackControlTest : public ManFixture {
 protected:
  void Start(std::vector<std::pair<std::string, std::string>> ab = {},
             const std::string& templatePath = "PlayerPrefabs/Jetpack") {
    BigGround();
    // The defaults go in front of the caller's entries. A test may name one again, as the ignition
    // test does with `InitialBoost`, and relies on the later entry winning.
    ab.insert(ab.begin(), {{"InitialBoost", "0"}, {"Breakable", "1"}});
    Spawn({0, 3, 0}, ab, templatePath);
  }
};

// Only the movement of the lowest held id is added to the drag sum. The sum carries on when
// another finger takes over and returns to zero once no finger is left.
TEST_F(JetpackControlTest, TheDragOfTheLowestPointerBecomesTheJetPowers) {
  Start();
  Frame();
  EXPECT_EQ(control->JetL(), 0);
  EXPECT_EQ(control->JetR(), 0);
  EXPECT_FALSE(control->ControlStarted);
  Press(3, Px(0.25f, 0.5f));
  Frame();
  EXPECT_FLOAT_EQ(control->JetL(), 1);
  EXPECT_FLOAT_EQ(control->JetR(), 1);
  EXPECT_TRUE(control->ControlStarted);
  Move(3, Px(0.75f, 0.5f));  // half a short side to the right
  Frame();
  // A drag of 0.5 shifts the jets by 1.1 in opposite directions: 1 + 1.1 and 1 - 1.1. The burner
  // sizes are held to 0 and 1 here, although the powers go beyond.
  EXPECT_NEAR(control->JetL(), 2.1f, 1e-4f);
  EXPECT_NEAR(control->JetR(), -0.1f, 1e-4f);
  EXPECT_NEAR(control->BurnerSizeL(), 1, 1e-6f);
  EXPECT_EQ(control->BurnerSizeR(), 0);
  // A second finger with a higher id does not steer; a lower one takes over without a reset.
  Press(7, Px(0.2f, 0.2f));
  Move(7, Px(0.6f, 0.2f));
  Frame();
  // Finger 7 has moved by 0.4, yet the sum is still the 0.5 of finger 3.
  EXPECT_NEAR(control->PointerDeltaSum().x, 0.5f, 1e-4f);
  Press(1, Px(0.3f, 0.3f));
  Frame();
  Move(1, Px(0.2f, 0.4f));
  Frame();
  // Finger 1 moved by (-0.1, 0.1), which is added to the earlier (0.5, 0).
  EXPECT_NEAR(control->PointerDeltaSum().x, 0.4f, 1e-4f);
  EXPECT_NEAR(control->PointerDeltaSum().y, 0.1f, 1e-4f);
  Release(1);
  Move(3, Px(0.65f, 0.5f));
  Frame();
  // Finger 3 steers again, ahead of 7, and its move from 0.75 to 0.65 takes the sum from 0.4 to
  // 0.3.
  EXPECT_NEAR(control->PointerDeltaSum().x, 0.3f, 1e-4f);
  Release(3);
  Release(7);
  Frame();
  EXPECT_EQ(control->PointerDeltaSum(), engine::Vector2(0.0f));
  EXPECT_EQ(control->JetL(), 0);
  EXPECT_TRUE(control->ControlStarted);  // stays once set
}

TEST_F(JetpackControlTest, TheIgnitionBoostMultipliesEachNewPress) {
  Start({{"InitialBoost", "1"}});
  Press(0, Px(0.5f, 0.5f));
  Frame();
  EXPECT_FLOAT_EQ(control->InitialJetCount(), 0.02f);
  EXPECT_NEAR(control->JetL(), jetpack::IgnitionBoost(0.02f), 1e-5f);
  EXPECT_LT(control->JetL(), 2);
  // The boost also shows in the burner, which may grow past the 1 that limits it during a drag.
  EXPECT_NEAR(control->BurnerSizeL(), control->JetL(), 1e-5f);
  // Ten more steps bring the count to 0.22 s, past the 0.2 s at which the boost ends.
  Frames(10);
  EXPECT_FLOAT_EQ(control->JetL(), 1);
  Release(0);
  Frame();
  // The release clears the count, which is why the next press starts near 2 again.
  EXPECT_EQ(control->InitialJetCount(), 0);
  Press(0, Px(0.5f, 0.5f));
  Frame();
  EXPECT_GT(control->JetL(), 1.9f);
}

TEST_F(JetpackControlTest, AGateBoostRunsBothJetsAtHalfAndPushesTheChest) {
  Start();
  // Stands in for a `Gate`. The cast holds only while the control does nothing with the reference
  // but pass it to the hook, which casts it back.
  struct FakeGate {
    bool done = false;
    int type = 1;
    std::vector<float> parameters{2, 40};
  } gate;
  // The hook marks the gate done and answers nothing for a done one, so touching the same gate
  // twice cannot add its time twice. The parameters become the countdown in seconds, 2, and the
  // power, 40.
  level->hooks.passGate = [](Gate& g) -> std::optional<CourseHooks::GatePass> {
    auto& f = reinterpret_cast<FakeGate&>(g);
    if (f.done || f.parameters.size() < 2) return std::nullopt;
    f.done = true;
    return CourseHooks::GatePass{f.type, f.parameters};
  };
  Frame();
  const float vz = Part(&Man::BodyParts::Chest)->velocity().z;
  control->OnCollisionGate(reinterpret_cast<Gate*>(&gate));
  control->OnCollisionGate(reinterpret_cast<Gate*>(&gate));  // done: nothing more
  EXPECT_FLOAT_EQ(control->SpeedBoostCountdown(), 2);
  EXPECT_FLOAT_EQ(control->SpeedBoostPower(), 40);
  Frame();
  // No finger is down: the gate alone runs the jets.
  EXPECT_FLOAT_EQ(control->JetL(), 0.5f);
  EXPECT_FLOAT_EQ(control->JetR(), 0.5f);
  EXPECT_NEAR(control->BurnerSizeL(), 0.08f * 30 + 2, 1e-4f);  // 0.1 - one step, x 30, + 2
  Frames(5);
  EXPECT_FLOAT_EQ(control->BurnerSizeL(), 2);
  EXPECT_GT(Part(&Man::BodyParts::Chest)->velocity().y + Part(&Man::BodyParts::Chest)->velocity().z, vz + 1);
  // A second gate adds its time to what is left.
  FakeGate second;
  control->OnCollisionGate(reinterpret_cast<Gate*>(&second));
  // Six steps have passed since the first gate, so 2 - 0.12 + 2 = 3.88 s remain.
  EXPECT_NEAR(control->SpeedBoostCountdown(), 2 - 6 * 0.02f + 2, 1e-4f);
  // Other gate types are only marked done.
  FakeGate other;
  other.type = 2;
  control->OnCollisionGate(reinterpret_cast<Gate*>(&other));
  EXPECT_TRUE(other.done);
  EXPECT_NEAR(control->SpeedBoostCountdown(), 2 - 6 * 0.02f + 2, 1e-4f);
}

// `IsEffectsDamage` is more than a query: a blow at the threshold starts the shield's break, so
// the order of these calls matters.
TEST_F(JetpackControlTest, TheShieldAbsorbsBlowsBelowItsThresholdAndBreaksOnTheFirstAtIt) {
  Start({}, "PlayerPrefabs/BarrierJetpack");
  ASSERT_TRUE(control->EnableBarrier());
  const float t = control->barrierDamageThreshold;
  EXPECT_FALSE(control->IsEffectsDamage(t - 0.01f));
  EXPECT_FALSE(control->StartBarrierBreak());
  EXPECT_FALSE(control->IsEffectsDamage(t));  // breaks, and is absorbed too
  EXPECT_TRUE(control->StartBarrierBreak());
  EXPECT_FALSE(control->IsEffectsDamage(1e6f));  // absorbed while breaking
  // The break lasts about half a second: 24 steps are 0.48 s, 26 are 0.52 s.
  Frames(24);
  EXPECT_FALSE(control->BarrierBroken());
  Frames(2);
  EXPECT_TRUE(control->BarrierBroken());
  EXPECT_TRUE(control->IsEffectsDamage(1));
}

TEST_F(JetpackControlTest, WithoutAShieldEveryBlowCounts) {
  Start();
  EXPECT_FALSE(control->EnableBarrier());
  // Even a blow of 0 counts, as there is no lower limit without a shield.
  EXPECT_TRUE(control->IsEffectsDamage(0));
}

// An empty threshold is expected for limbs and head when `Breakable` is 0 or the skin is 5, and
// for the head alone with `HardHead` 1 or skin 9. `Breakable` 5 keeps the limbs at 1000 and adds a
// damage threshold of 300.
TEST_F(JetpackControlTest, BreakThresholdsFollowTheSkinAndTheTests) {
  struct Case {
    const char* breakable;
    const char* hardHead;
    int skin;
    std::optional<float> limb, head;
    float damageThreshold;
  } cases[] = {
      {"0", "0", 1, std::nullopt, std::nullopt, 0}, {"1", "0", 1, 1000.0f, 1000.0f, 0},
      {"5", "0", 1, 1000.0f, 1000.0f, 300},         {"1", "1", 1, 1000.0f, std::nullopt, 0},
      {"1", "0", 9, 1000.0f, std::nullopt, 0},      {"1", "0", 5, std::nullopt, std::nullopt, 0},
  };
  BigGround();
  for (const Case& c : cases) {
    ab = MakeAbTests({{"Breakable", c.breakable}, {"HardHead", c.hardHead}});
    auto t = engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack");
    auto* r = t->Instantiate(scene);
    auto* jc = r->GetComponent<ManControlJetpack>();
    // The skin and the tests must be set before `ManualStart`, which derives the thresholds from
    // them.
    jc->skinType = static_cast<GhostData::SkinType>(c.skin);
    jc->SetAbTestsForTest(&ab);
    jc->ManualStart(nullptr, nullptr);
    const auto& p = jc->man->Parts();
    EXPECT_EQ(p.LeftHand()->BreakThreshold(), c.limb) << c.breakable << c.hardHead << c.skin;
    EXPECT_EQ(p.Head()->BreakThreshold(), c.head) << c.breakable << c.hardHead << c.skin;
    EXPECT_EQ(p.Pelvis()->BreakThreshold(), std::nullopt);
    EXPECT_EQ(p.Chest()->BreakThreshold(), std::nullopt);
    EXPECT_EQ(p.LeftFoot()->DamageThreshold(), c.damageThreshold);
    // The thigh's parent is the chest, not the pelvis.
    EXPECT_EQ(p.LeftThigh()->Parent(), p.Chest());
    // Skin 5 is also the one that records no ghost.
    EXPECT_EQ(jc->RecordingGhostData() == nullptr, c.skin == 5);
    scene.DestroyImmediate(r);
  }
}

TEST_F(JetpackControlTest, TheSuperManBreaksWhatHeTouchesAndKeepsHisSpeed) {
  Start();
  control->skinType = GhostData::SkinType::SuperMan;
  std::vector<int32_t> broken;
  CourseHooks& hooks = level->hooks;
  // The fake objects are bare addresses, never to be dereferenced; the hook turns the address into
  // the id, so 16 comes back as 16.
  hooks.breakableId = [](BreakableObject& b) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(&b)); };
  hooks.breakBreakable = [&](BreakableObject& b, const Vector3&, const Vector3&) {
    broken.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(&b)));
  };
  Frames(3);
  ManPart* chest = Part(&Man::BodyParts::Chest);
  const Vector3 v = chest->velocity();
  // Plays the part of the impact that stops him; the collision call must then give back his
  // earlier motion.
  chest->SetVelocity({0, 0, 0});
  control->OnCollisionBreakableObject(reinterpret_cast<BreakableObject*>(intptr_t{16}), {0, 0, -9}, {1, 2, 3});
  EXPECT_EQ(broken, std::vector<int32_t>{16});
  EXPECT_LT(glm::length(chest->velocity() - v), 0.4f);  // the motion of the step before (one step off), not zero
  // Without this, a `v` close to zero would let a chest left at rest pass the check above.
  EXPECT_GT(glm::length(chest->velocity()), 0.1f);
  EXPECT_EQ(control->LastCollisionBreakableObjectInfo()->Id, 16);
  EXPECT_EQ(control->LastCollisionBreakableObjectInfo()->HitPosition, Vector3(1, 2, 3));
}

TEST_F(JetpackControlTest, ACrashWithinThreeStepsOfTouchingABreakableBreaksItThroughTheLevel) {
  struct Case {
    int framesAfterTouch;
    bool breaks;
  } cases[] = {{0, true}, {2, true}, {4, false}, {6, false}};
  for (const Case& c : cases) {
    // Clearing the scene destroys the input handler too, so a new one is needed before each start.
    scene.Clear();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    Start({{"ObstacleBreak", "1"}, {"Ghost", "1"}});
    level->breakRequests.clear();
    level->hooks.breakableId = [](BreakableObject&) { return 42; };
    Frames(2);
    control->OnCollisionBreakableObject(reinterpret_cast<BreakableObject*>(intptr_t{8}), {0, 0, 5}, {});
    Frames(c.framesAfterTouch);
    player->Destruct(0.02f);
    ASSERT_EQ(level->breakRequests.size(), c.breaks ? 1u : 0u) << c.framesAfterTouch;
    if (c.breaks) {
      EXPECT_EQ(level->breakRequests[0].id, 42);
    }
    // The ghost's record gets its break only if the obstacle really broke, since playback breaks
    // whatever is recorded there.
    EXPECT_EQ(control->RecordingGhostData()->BreakInfo.has_value(), c.breaks);
  }
}

TEST_F(JetpackControlTest, DestructionBreaksEveryJointAndThrowsTheJetpackOff) {
  Start();
  Frames(2);
  level->SetFailed(true);
  player->Destruct(0.02f);
  Frame();
  EXPECT_EQ(control->BrokenCount, 14);  // every part but the pelvis, which has no joint
  // The jets and burners run at 2 after the destruction, with no finger down.
  EXPECT_FLOAT_EQ(control->JetL(), 2);
  EXPECT_FLOAT_EQ(control->BurnerSizeR(), 2);
  auto* pack = control->jetpack->gameObject()->GetComponent<engine::Rigidbody>();
  ASSERT_TRUE(pack);
  EXPECT_FLOAT_EQ(pack->mass(), 3);
  // Gives the loose pack 0.4 s to pick up a speed of its own.
  Frames(20);
  EXPECT_GT(glm::length(pack->velocity()), 1);
}

}  // namespace
}  // namespace jetflight::testing
