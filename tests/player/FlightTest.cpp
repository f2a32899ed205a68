// The man from the jetpack template, flown headless: standing up, lifting off, steering, and
// what a crash and a landing do to his body.
#include "ManFixture.h"
#include "engine/physics/BoxCollider.h"
#include "player/ManStandup.h"

namespace jetflight::testing {
namespace {

using engine::Vector3;

class FlightTest : public ManFixture {
 protected:
  ManPart* Pelvis() const { return Part(&Man::BodyParts::Pelvis); }
  ManPart* Chest() const { return Part(&Man::BodyParts::Chest); }
  // Stand him up from a drop, then hold the finger down for `frames` frames.
  void LiftOff(int frames) {
    Frames(100);
    Press(0, Px(0.5f, 0.8f));
    Frames(frames);
  }
};

const std::vector<std::pair<std::string, std::string>> kShipped = {
    {"Standup", "1"}, {"Breakable", "1"}, {"Control3", "4"}, {"InitialBoost", "0"}};

TEST_F(FlightTest, WithoutATouchHeFallsLandsAndStandsUp) {
  struct Case {
    const char* standup;
    bool stands;
  } cases[] = {{"1", true}, {"0", false}};
  for (const Case& c : cases) {
    scene.Clear();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    BigGround();
    Spawn({0, 1.5f, 0}, {{"Standup", c.standup}, {"Breakable", "1"}, {"Control3", "4"}});
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
      Frame();
      landed |= control->IsGrounding;
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(control->JetL(), 0);
    EXPECT_EQ(control->BrokenCount, 0);
    const float chestUp = ChestUp().y;
    if (c.stands) {
      EXPECT_GT(Pelvis()->position().y, 0.75f);
      EXPECT_GT(chestUp, 0.95f);
    } else {
      EXPECT_LT(Pelvis()->position().y, 0.5f);  // a ragdoll heap
    }
  }
}

TEST_F(FlightTest, APressWithoutDragFliesHimForwardWithoutTumbling) {
  BigGround();
  Spawn({0, 0.05f, 0}, kShipped);
  LiftOff(1);
  float lowestUp = 1;
  for (int i = 0; i < 200; ++i) {
    Frame();
    lowestUp = std::min(lowestUp, ChestUp().y);
  }
  const Vector3 p = control->Position();
  const Vector3 v = Chest()->velocity();
  EXPECT_GT(p.y, 1.5f);              // off the ground
  EXPECT_GT(p.z, 20);                // along world forward
  EXPECT_LT(std::abs(p.x), 2);
  EXPECT_GT(v.z, 10);
  EXPECT_GT(lowestUp, 0.5f);         // head up all the way, never upside down
  EXPECT_EQ(control->BrokenCount, 0);
}

// The course may run any way from where he stood: he turns to it and flies along it upright, his
// roll held about his own heading (a course that has turned back the way it came included).
TEST_F(FlightTest, APressFliesHimAlongTheCourseUprightWhicheverWayItRuns) {
  const Vector3 ways[] = {{1, 0, 0}, {0.2f, 0, -0.98f}, {-0.6f, 0, -0.8f}};
  for (const Vector3& way : ways) {
    scene.Clear();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    BigGround({600, 1, 600});
    Spawn({0, 0.05f, 0}, kShipped);
    level->forward = way;
    Frames(150);  // he turns round on the ground
    Press(0, Px(0.5f, 0.8f));
    float lowestUp = 1;
    for (int i = 0; i < 200; ++i) {
      Frame();
      lowestUp = std::min(lowestUp, ChestUp().y);
    }
    const Vector3 p = control->Position();
    const Vector3 across = engine::Cross(engine::kUp, way);
    EXPECT_GT(engine::Dot(p, way), 20) << way.x << " " << way.z;
    EXPECT_LT(std::abs(engine::Dot(p, across)), 0.3f * engine::Dot(p, way)) << way.x << " " << way.z;
    EXPECT_GT(p.y, 1.5f) << way.x << " " << way.z;
    EXPECT_GT(lowestUp, 0.5f) << way.x << " " << way.z << ": he rolled over";
    EXPECT_EQ(control->BrokenCount, 0);
  }
}

TEST_F(FlightTest, ADragTurnsHisFlightAndPitchesHim) {
  struct Case {
    float dx, dy;
    int side;      // sign of the sideways velocity
    int pitch;     // sign of the change of the chest's forward lean
  } cases[] = {{0.2f, 0, +1, 0}, {-0.2f, 0, -1, 0}, {0, 0.05f, 0, +1}, {0, -0.05f, 0, -1}};
  for (const Case& c : cases) {
    scene.Clear();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    BigGround();
    Spawn({0, 0.05f, 0}, kShipped);
    LiftOff(100);
    const float lean0 = -(Chest()->rotation() * engine::kForward).y;
    const float x0 = control->Position().x;
    Move(0, Px(0.5f + c.dx, 0.8f + c.dy));
    Frames(60);
    const float lean = -(Chest()->rotation() * engine::kForward).y;
    const float vx = Chest()->velocity().x;
    if (c.side != 0) {
      EXPECT_GT(c.side * vx, 2) << c.dx;
      EXPECT_GT(c.side * (control->Position().x - x0), 1) << c.dx;
    } else {
      EXPECT_LT(std::abs(vx), 2) << c.dy;
    }
    if (c.pitch != 0) {
      EXPECT_GT(c.pitch * (lean - lean0), 0.03f) << c.dy;
    }
  }
}

TEST_F(FlightTest, AHardCrashIntoAWallBreaksHimAndAGentleLandingDoesNot) {
  struct Case {
    float speed;
    int minBroken, maxBroken;
  } cases[] = {{25, 7, 15}, {2, 0, 0}};
  for (const Case& c : cases) {
    scene.Clear();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    BigGround();
    engine::GameObject* wall = scene.CreateObject("Wall");
    wall->transform()->SetPosition({0, 5, 4});
    wall->AddComponent<engine::BoxCollider>()->SetSize({20, 10, 1});
    Spawn({0, 0.4f, 0}, kShipped);
    Frame();
    for (engine::Rigidbody* rb : root->GetComponentsInChildren<engine::Rigidbody>()) rb->SetVelocity({0, 0, c.speed});
    int most = 0;
    for (int i = 0; i < 100; ++i) {
      Frame();
      most = std::max(most, control->BrokenCount);
    }
    EXPECT_GE(most, c.minBroken) << c.speed;
    EXPECT_LE(most, c.maxBroken) << c.speed;
  }
}

TEST_F(FlightTest, AFlightIsRecordedForTheGhost) {
  BigGround();
  Spawn({0, 0.05f, 0}, {{"Ghost", "1"}, {"Control3", "4"}, {"Standup", "1"}});
  LiftOff(50);
  auto* ghost = dynamic_cast<GhostDataJetpack*>(control->RecordingGhostData());
  ASSERT_TRUE(ghost);
  // A frame is taken once the clock is strictly past the next sample time: every 0.12 s here.
  EXPECT_NEAR(static_cast<float>(ghost->History.size()), 150 * 0.02f / 0.12f, 1);
  EXPECT_EQ(ghost->Skin, GhostData::SkinType::Jetpack);
  EXPECT_FLOAT_EQ(ghost->History.back().BurnerSizeL, 1);
  level->SetCleared(true);
  Frames(6);
  EXPECT_LT(ghost->ClearTime, 3.2f);
}

// A warp keeps the parts where they are relative to each other, whether or not the physics has
// stepped since he was made (before its first step a body reads its place from its transform,
// which moving the part above it moves too).
TEST_F(FlightTest, AWarpMovesTheWholeManAndStopsHim) {
  for (int steps : {0, 30}) {
    scene.Clear();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    BigGround();
    Spawn({0, 1.5f, 0}, kShipped);
    Frames(steps);
    std::vector<Vector3> before;
    for (ManPart* p : control->man->EnumerateParts()) before.push_back(p->position() - Chest()->position());
    const Vector3 to(20, 6, -4);
    player->Warp(to);
    EXPECT_NEAR(engine::Distance(player->Position(), to), 0, 1e-3f) << steps << " steps";
    size_t i = 0;
    for (ManPart* p : control->man->EnumerateParts()) {
      EXPECT_NEAR(engine::Distance(p->position() - Chest()->position(), before[i++]), 0, 1e-3f)
          << p->gameObject()->Name() << " after " << steps << " steps";
      EXPECT_EQ(p->velocity(), Vector3(0.0f));
    }
  }
}

}  // namespace
}  // namespace jetflight::testing

namespace jetflight::testing {
namespace {

class ManStandupTest : public ManFixture {};

TEST_F(ManStandupTest, ABystanderStartsHisOwnPartsAndKeepsStanding) {
  BigGround();
  auto t = engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack");
  ASSERT_TRUE(t);
  engine::GameObject* r = t->Instantiate(scene, {0, 0.05f, 0}, engine::Quaternion(1, 0, 0, 0));
  auto* standup = r->AddComponent<ManStandup>();
  standup->man = r->GetComponent<Man>();
  standup->thigh = standup->leg = standup->chest = standup->head = PidSettings{20, 0, 0.3f};
  standup->ManualStart();
  for (int i = 0; i < 150; ++i) {
    standup->ManualFixedUpdate(0.02f);
    world.Simulate(0.02f);
  }
  EXPECT_GT(standup->man->Parts().Pelvis()->position().y, 0.75f);
  EXPECT_GT((standup->man->Parts().Head()->rotation() * engine::kUp).y, 0.9f);
}

}  // namespace
}  // namespace jetflight::testing
