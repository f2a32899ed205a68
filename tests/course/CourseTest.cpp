/*
 * Checks coins, boost gates and the goal in small scenes built by hand, driving the components
 * through their Manual calls and touch callbacks. The coin tests share a template and a spawner
 * builder: markers give positions, and Spawn turns these into coins with running ids, leaving out
 * the ones already saved. One test runs a whole level, stepping level, physics and end of frame in
 * turn until a coin is drawn in, collected and saved. The gate and goal tests call the callbacks
 * directly, so they need no physics step.
 */
#include "course/Coin.h"
#include "course/CoinSpawner.h"
#include "course/CourseTypes.h"
#include "course/Gate.h"
#include "course/Goal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "player/ManPart.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

// A ref names an object by its path in the template, with a dot for the coin itself. The solid
// sphere and the wider trigger sit on children of their own, so each can be scaled by itself. A
// parse failure is reported here and hands back null.
std::shared_ptr<engine::Template> CoinTemplate() {
  std::string error;
  auto t = engine::Template::Parse(R"({"name": "Coin", "components": [
      {"type": "Coin", "fields": {"rigidbody": {"ref": "."}, "coin": {"ref": "Visual"}, "body": {"ref": "Visual/Body"},
        "collisionCollider": {"ref": "Collision"}, "triggerCollider": {"ref": "Trigger"}}},
      {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}],
    "children": [
      {"name": "Visual", "children": [{"name": "Body"}]},
      {"name": "Collision", "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]},
      {"name": "Trigger", "components": [{"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]}]})",
                                   "Test/Coin", error);
  EXPECT_TRUE(t) << error;
  return t;
}

class CourseTest : public gametest::GameFixture {
 protected:
  CourseTest() { RegisterCourseTypes(engine::ComponentRegistry::Instance()); }

  CoinSpawner* MakeSpawner(int markers, CoinSpawner::SpawnMode mode, int segmentsCoins, engine::Transform* parent = nullptr) {
    auto* go = scene.CreateObject("Spawner", parent);
    auto* s = go->AddComponent<CoinSpawner>();
    s->spawnMode = mode;
    s->segmentsCoins = segmentsCoins;
    s->coinTemplate = CoinTemplate();
    for (int i = 0; i < markers; ++i)
      scene.CreateObject("M" + std::to_string(i), go->transform())->transform()->SetPosition(Vector3(0, 0, 10.0f * i));
    return s;
  }
};

// In Points mode segmentsCoins has no say: three markers give three coins although it is 7. In
// Segments mode a pair's coins stand at equal steps, so 3 coins over 10 m are 5 m apart. A single
// coin takes the pair's first marker, and no complete pair gives an empty list.
TEST_F(CourseTest, LayoutPositionsByModeAndMarkerCount) {
  struct Case {
    CoinSpawner::SpawnMode mode;
    int markers, segmentsCoins;
    std::vector<float> zs;
  } cases[] = {
      {CoinSpawner::SpawnMode::Points, 3, 7, {0, 10, 20}},
      // Two pairs of three, each from its first marker to its second inclusive; the fifth is ignored.
      {CoinSpawner::SpawnMode::Segments, 5, 3, {0, 5, 10, 20, 25, 30}},
      {CoinSpawner::SpawnMode::Segments, 2, 1, {0}},
      {CoinSpawner::SpawnMode::Segments, 2, 0, {}},
      {CoinSpawner::SpawnMode::Segments, 1, 4, {}},
  };
  for (const auto& c : cases) {
    auto positions = MakeSpawner(c.markers, c.mode, c.segmentsCoins)->LayoutPositions();
    ASSERT_EQ(positions.size(), c.zs.size()) << c.markers << " markers, " << c.segmentsCoins;
    for (size_t i = 0; i < positions.size(); ++i) EXPECT_FLOAT_EQ(positions[i].z, c.zs[i]);
  }
}

// An id belongs to a position, not to a coin that appears: four markers starting at 5 use up 5 to
// 8 although 6 is left out, so a saved id keeps meaning the same place. The second spawner goes on
// at 9 and leaves the shared counter at 10.
TEST_F(CourseTest, AnAlreadyCollectedCoinKeepsItsIdAndStaysAway) {
  Main* main = MakeMain({{"Coin", "3"}});
  UserData data;
  data.GetCoin(6, false);  // the second position of a spawner that starts at 5
  main->SetUserDataForTest(data);
  auto* first = MakeSpawner(4, CoinSpawner::SpawnMode::Points, 0);
  auto* second = MakeSpawner(1, CoinSpawner::SpawnMode::Points, 0);
  int32_t id = 5;
  auto coins = first->Spawn(main, nullptr, id);
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_EQ(coins[0]->Id(), 5);
  EXPECT_EQ(coins[1]->Id(), 7);
  EXPECT_EQ(coins[2]->Id(), 8);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "CoinSpawner: got=1, spawn=3"));
  auto next = second->Spawn(main, nullptr, id);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0]->Id(), 9);
  EXPECT_EQ(id, 10);
  // Markers go at the end of the frame; the coins stay.
  RunFrames(1);
  EXPECT_EQ(first->transform()->ChildCount(), 3);
}

TEST_F(CourseTest, ACoinTurnsUprightAboutTheWorldsUpAtAHundredDegreesASecond) {
  // Placed under a tilted parent, heading 350 degrees: upright from the first frame, and the
  // heading wraps past 360.
  auto* parent = scene.CreateObject("Tilted")->transform();
  parent->SetRotation(engine::Euler(20, 350, 0));
  auto coinTemplate = CoinTemplate();
  Coin* coin = Coin::Spawn(*coinTemplate, 1, Vector3(0, 2, 0), parent);
  ASSERT_TRUE(coin);
  // An identity local rotation hands the coin its parent's full tilt and heading: leaning 20
  // degrees, facing 350. ManualUpdate has to remove the lean and keep the heading.
  coin->transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
  for (int i = 0; i < 11; ++i) coin->ManualUpdate(0.02f, nullptr);
  const engine::Quaternion expected = engine::AngleAxis(12, engine::kUp);  // 350 + 11 * 2, wrapped
  // A quaternion and its negative are the same rotation, and turning by 372 degrees instead of 12
  // gives the negative one, so the sign of the dot product is dropped.
  EXPECT_NEAR(std::fabs(engine::Dot(coin->body->Rotation(), expected)), 1, 1e-5f);
  EXPECT_NEAR(engine::Dot(coin->body->Up(), engine::kUp), 1, 1e-5f);
}

TEST_F(CourseTest, CoinSizesComeFromTheSettingsAndCoinsAreOffAtCoinVersionZero) {
  for (const char* version : {"0", "1"}) {
    Main* main = MakeMain({{"Coin", version}});
    auto* s = MakeSpawner(2, CoinSpawner::SpawnMode::Points, 0);
    // Three different values, set before Spawn, so a scale taken from the wrong setting shows up:
    // the solid sphere must get 3 and the trigger 12.
    s->coinSettings.farSize = 2;
    s->coinSettings.contactRadius = 3;
    s->coinSettings.absorptionStartRadius = 12;
    int32_t id = 1;
    auto coins = s->Spawn(main, nullptr, id);
    ASSERT_EQ(coins.size(), 2u);
    for (Coin* c : coins) {
      EXPECT_EQ(c->gameObject()->ActiveSelf(), std::string(version) != "0") << version;
      EXPECT_FLOAT_EQ(c->coin->LocalScale().x, 10);
      EXPECT_FLOAT_EQ(c->collisionCollider->transform()->LocalScale().y, 3);
      EXPECT_FLOAT_EQ(c->triggerCollider->transform()->LocalScale().z, 12);
    }
  }
}

TEST_F(CourseTest, ACoinIsDrawnInThenCollectedAndSaved) {
  Main* main = MakeMain({{"Coin", "3"}, {"Sound", "0"}});
  auto* levelObject = scene.CreateObject("Level");
  auto* level = levelObject->AddComponent<Level>();
  auto* root = scene.CreateObject("PlayerRoot", levelObject->transform());
  level->playerRoot = root->transform();
  auto* s = MakeSpawner(1, CoinSpawner::SpawnMode::Points, 0, levelObject->transform());
  s->transform()->GetChild(0)->SetPosition(Vector3(0, 0, 20));
  s->coinSettings.absorptionStartRadius = 4;
  s->coinSettings.contactRadius = 1;
  // The level finds the spawner below its own object, which is why it was made under levelObject.
  // ManualStart comes after the marker and the settings are in place because it spawns the coins.
  level->ManualStart(main, "", testman::PlayerTemplate(10), nullptr);
  ASSERT_EQ(level->Coins().size(), 1u);
  Coin* coin = level->Coins()[0].Get();
  Dovra::PointerState pointers;
  bool tracked = false;
  // At most 150 steps of 0.02 s, 3 s in all. The Ref in Coins() turns empty once the coin is
  // destroyed and the raw pointer is dead from then on, so the pointer is used only after the Ref
  // has been checked again.
  for (int step = 0; step < 150 && level->Coins()[0]; ++step) {
    level->ManualFixedUpdate(0.02f, pointers);
    engine::Physics::Simulate(0.02f);
    if (level->Coins()[0]) tracked |= coin->StartTracking();
    level->ManualUpdate(0.02f, pointers);
    scene.EndOfFrame();
  }
  EXPECT_TRUE(tracked);
  EXPECT_FALSE(level->Coins()[0]) << "the coin is destroyed once collected";
  EXPECT_TRUE(main->GetUserData().HasCoinId(1, false));
}

TEST_F(CourseTest, GateValidatesItsParameters) {
  struct Case {
    Gate::EventType type;
    std::vector<float> parameters;
    bool valid;
  } cases[] = {
      {Gate::EventType::None, {}, true},
      {Gate::EventType::ForwardBoost, {1, 20}, true},
      {Gate::EventType::ForwardBoost, {1, 20, 3}, true},
      {Gate::EventType::ForwardBoost, {1}, false},
      {Gate::EventType::ForwardBoost, {}, false},
  };
  for (const auto& c : cases) {
    engine::LogCapture capture;
    Gate g;
    g.type = c.type;
    g.parameters = c.parameters;
    EXPECT_EQ(g.Validate(), c.valid) << c.parameters.size();
    EXPECT_EQ(capture.Contains(engine::LogType::Error, "パラメータの数が足りない"), !c.valid);
  }
}

TEST_F(CourseTest, GateRingSpinsFastAfterAPassAndEasesBack) {
  struct Case {
    float countdown, rate;
  } cases[] = {{1.0f, 360}, {0.5f, 36 + 324 * 0.125f}, {0.0f, 36}, {-0.1f, 36}};
  // The rate is 36 + 324 * c^3 for a countdown c between 0 and 1: at 0.5 that is 36 + 324 * 0.125
  // = 76.5 degrees a second. At zero and below it stays 36 rather than slowing further.
  for (const auto& c : cases) EXPECT_NEAR(Gate::RingRate(c.countdown), c.rate, 1e-3f) << c.countdown;

  auto* go = scene.CreateObject("Gate");
  auto* gate = go->AddComponent<Gate>();
  gate->ring = scene.CreateObject("Ring", go->transform())->transform();
  gate->ManualStart();
  auto* man = scene.CreateObject("Man");
  man->SetTag("Player");
  auto* manCollider = man->AddComponent<engine::SphereCollider>();
  gate->OnTriggerEnter(manCollider);
  gate->ManualUpdate(0.5f);
  EXPECT_FLOAT_EQ(gate->RingRotBoostCountdown(), 0.5f);
  gate->OnTriggerEnter(manCollider);  // a second pass within the second starts again
  EXPECT_FLOAT_EQ(gate->RingRotBoostCountdown(), 1.0f);
  auto* other = scene.CreateObject("Rock")->AddComponent<engine::SphereCollider>();
  gate->ManualUpdate(0.25f);
  gate->OnTriggerEnter(other);
  // 1.0 - 0.25 = 0.75: the rock has no Player tag, so its touch does not set the countdown back to
  // 1.
  EXPECT_FLOAT_EQ(gate->RingRotBoostCountdown(), 0.75f);

  // Idle: 36 degrees a second about the ring's own forward axis.
  gate->ManualStart();
  // The ring's whole rotation reads 36 after this second, so the angle turned above no longer
  // counts after ManualStart.
  gate->ManualUpdate(1.0f);
  float degrees;
  Vector3 axis;
  engine::ToAngleAxis(gate->ring->Rotation(), degrees, axis);
  EXPECT_NEAR(degrees, 36, 1e-3f);
  EXPECT_NEAR(std::abs(axis.z), 1, 1e-5f);
}

TEST_F(CourseTest, OnlyAnUnbrokenBodyPartClearsTheGoal) {
  enum class Part { Unbroken, Broken, None };
  struct Case {
    const char* tag;
    Part part;
    bool clears;
  } cases[] = {
      {"Player", Part::Unbroken, true},
      {"Player", Part::Broken, false},
      {"Player", Part::None, false},
      {"Untagged", Part::Unbroken, false},
  };
  for (const auto& c : cases) {
    // The touching collider sits on a child of the part's object, as the man's do.
    auto* partObject = scene.CreateObject("Part");
    auto* other = scene.CreateObject("Collider", partObject->transform());
    other->SetTag(c.tag);
    if (c.part != Part::None) {
      partObject->AddComponent<engine::SphereCollider>();
      partObject->AddComponent<engine::Rigidbody>();
      auto* part = partObject->AddComponent<ManPart>();
      if (c.part == Part::Broken) {
        auto* anchor = scene.CreateObject("Anchor")->AddComponent<engine::Rigidbody>();
        // BreakJoint needs a joint to break, so the part is first hinged to an anchor body; the
        // assertion below keeps a failed break from passing as a broken part.
        partObject->AddComponent<engine::HingeJoint>()->connectedBody = anchor;
        part->BreakJoint(nullptr);
        ASSERT_TRUE(part->IsBroken());
      }
    }
    engine::Collision hit;
    hit.gameObject = other;
    auto* goal = scene.CreateObject("Goal")->AddComponent<Goal>();
    goal->OnCollisionEnter(hit);
    EXPECT_EQ(goal->Clear(), c.clears) << c.tag << static_cast<int>(c.part);
    // A second goal, because the first may already be cleared and would hide a trigger that does
    // nothing.
    auto* goal2 = scene.CreateObject("Goal2")->AddComponent<Goal>();
    goal2->OnTriggerEnter(other->AddComponent<engine::SphereCollider>());
    EXPECT_EQ(goal2->Clear(), c.clears);
  }
}

}  // namespace
