// The body part's rules: impact damage, the break rule, grounding and which contacts count.
#include "../engine/physics/PhysicsFixture.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "player/CourseHooks.h"
#include "support/ManStage.h"
#include "player/ManControl.h"
#include "player/ManPart.h"
#include "player/Player.h"

#include <optional>
#include <vector>

namespace jetflight {
namespace {

using engine::Vector3;

// An owner that records what its parts ask and answers IsEffectsDamage as told.
class FakeOwner : public ManControl {
 public:
  // Tests set this before a hit to choose the owner's reply; with false the part keeps its damage
  // at 0 but still counts the contact.
  bool acceptDamage = true;
  std::vector<float> asked;
  std::vector<Gate*> gates;
  std::vector<BreakableObject*> breakables;
  // Filled together with breakables, so the same index in both lists belongs to one collision.
  std::vector<Vector3> breakVelocities;
  Vector3 Position() const override { return {}; }
  GhostData* RecordingGhostData() override { return nullptr; }
  void ManualFixedUpdate(float, Dovra::PointerState&) override {}
  void ManualUpdate(float, Dovra::PointerState&) override {}
  void Destruct(float) override {}
  void OnCollisionGate(Gate* g) override { gates.push_back(g); }
  void OnCollisionBreakableObject(BreakableObject* b, const Vector3& v, const Vector3&) override {
    breakables.push_back(b);
    breakVelocities.push_back(v);
  }
  bool IsEffectsDamage(float d) override {
    asked.push_back(d);
    return acceptDamage;
  }
  std::vector<ManPart*> EnumerateParts() override { return {}; }
};

// Parts are made one at a time and driven by calling their collision callbacks directly, so no
// test depends on what the physics simulation would produce. The owner gets a pointer to level,
// which lets a test install its hooks after SetUp and before the first contact.
class ManPartTest : public engine::testing::PhysicsFixture {
 protected:
  void SetUp() override {
    owner = scene.CreateObject("Owner")->AddComponent<FakeOwner>();
    owner->ManualStart(nullptr, &level);
    wall = scene.CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>();
  }
  // A parent alone only links the part into the break chain; a hinge is added when joint is true
  // as well. The parent must come from this method too, because the hinge reads its rigidbody. An
  // empty breakThreshold means damage never breaks the part, and the default damageThreshold of 0
  // lets slow hits count.
  ManPart* MakePart(float mass, ManPart* parent = nullptr, bool joint = false, bool grounding = true,
                    std::optional<float> breakThreshold = 1000.0f, float damageThreshold = 0) {
    engine::GameObject* o = scene.CreateObject("Part");
    o->AddComponent<engine::BoxCollider>();
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    if (joint && parent) o->AddComponent<engine::HingeJoint>()->connectedBody = parent->rigidbody;
    auto* part = o->AddComponent<ManPart>();
    part->rigidbody = rb;
    part->ManualStart(owner, parent, nullptr, std::nullopt, engine::Quaternion(1, 0, 0, 0), grounding,
                      breakThreshold, damageThreshold);
    return part;
  }
  // Builds a contact by hand with one fixed contact point. The damage then depends on
  // relativeVelocity and the mass of the part that receives it, not on where it was hit.
  static engine::Collision Hit(engine::GameObject* other, Vector3 relativeVelocity) {
    engine::Collision c;
    c.collider = other->GetComponent<engine::Collider>();
    c.gameObject = other;
    c.relativeVelocity = relativeVelocity;
    engine::ContactPoint p;
    p.point = {1, 2, 3};
    c.contacts.push_back(p);
    return c;
  }

  testing::StageLevel level;
  FakeOwner* owner = nullptr;
  engine::GameObject* wall = nullptr;
};

// Damage is mass times speed squared, compared with the threshold before it is added: 1 * 9.99 *
// 9.99 is about 99.8 and stays below 100, while 2 * 10 * 10 gives 200.
TEST_F(ManPartTest, AnImpactCountsFromTheDamageThresholdOnIfTheOwnerAgrees) {
  struct Case {
    float mass, speed, threshold;
    bool accept;
    float damage;
  } cases[] = {
      {1, 10, 100, true, 100},      // exactly the threshold counts
      {1, 9.99f, 100, true, 0},     // just below does not
      {2, 10, 100, true, 200},      // mass times speed squared, no half
      {1, 0.1f, 0, true, 0.01f},    // with threshold 0 any positive speed counts
      {1, 10, 0, false, 0},         // the owner (a shield) refuses
  };
  for (const Case& c : cases) {
    owner->acceptDamage = c.accept;
    // A new part for each case, since damage and the collision count add up over a part's life.
    ManPart* part = MakePart(c.mass, nullptr, false, true, 1000.0f, c.threshold);
    part->OnCollisionEnter(Hit(wall, {0, -c.speed, 0}));
    EXPECT_NEAR(part->Damage(), c.damage, 1e-4f) << c.mass << " " << c.speed << " " << c.threshold;
    // The contact is counted even when its damage was too small or refused, because grounding
    // relies on contacts and not on damage.
    EXPECT_EQ(part->CollisionCount(), 1);
  }
}

TEST_F(ManPartTest, ContactsWithThePlayersOwnCollidersChangeNothing) {
  ManPart* part = MakePart(1);
  engine::GameObject* other = scene.CreateObject("Arm");
  other->AddComponent<engine::BoxCollider>();
  other->SetTag(Player::Tag);
  // Answers with a gate for every object, so the empty gate list below shows that the player's tag
  // is tested before the gate is reported. The pointer is only a marker and must not be
  // dereferenced.
  level.hooks.findGate = [](engine::GameObject&) { return reinterpret_cast<Gate*>(0x10); };
  // At mass 1 this speed would add 2500 damage if the contact counted.
  part->OnCollisionEnter(Hit(other, {0, 50, 0}));
  part->OnTriggerEnter(other->GetComponent<engine::Collider>());
  EXPECT_EQ(part->CollisionCount(), 0);
  EXPECT_EQ(part->Damage(), 0);
  EXPECT_TRUE(owner->gates.empty());
  part->OnCollisionExit(Hit(wall, {}));
  part->OnCollisionExit(Hit(other, {}));
  EXPECT_EQ(part->CollisionCount(), 0);  // an unmatched exit never goes below zero
}

TEST_F(ManPartTest, TheBreakRuleIsStrictlyAboveTheThresholdAndOnlyWhenBreakable) {
  struct Case {
    std::optional<float> threshold;
    float damage;
    bool breakable;
    bool broken;
  } cases[] = {
      {1000.0f, 1000, true, false},
      {1000.0f, 1000.5f, true, true},
      {1000.0f, 5000, false, false},
      {std::nullopt, 1e9f, true, false},
  };
  for (const Case& c : cases) {
    ManPart* parent = MakePart(1, nullptr, false, true, std::nullopt);
    ManPart* part = MakePart(1, parent, true, true, c.threshold, 0);
    // With mass 1 the damage is the speed squared, so the root turns the wanted damage back into a
    // speed: 1000 needs about 31.6 m/s. The breaking case uses 1000.5 to stay clear of float
    // rounding at the threshold.
    const float speed = std::sqrt(c.damage);
    part->OnCollisionEnter(Hit(wall, {speed, 0, 0}));
    // Breaking is decided in this step from the damage gathered so far. With the last argument
    // false, even 5000 damage leaves the joint in place.
    part->ManualFixedUpdate(0.02f, false, c.breakable);
    EXPECT_EQ(part->IsBrokenLocal(), c.broken) << c.damage << " " << c.breakable;
    EXPECT_EQ(part->GetComponent<engine::Joint>() == nullptr, c.broken);
  }
}

// IsBrokenLocal tells only whether the part's own joint went, while IsBroken also looks up through
// the parents. Breaking the forearm therefore changes the hand's answer without touching the
// hand's joint.
TEST_F(ManPartTest, AChildOfABrokenPartCountsAsBrokenAndNoLongerGrounds) {
  ManPart* upper = MakePart(2, nullptr, false, false, std::nullopt);
  ManPart* forearm = MakePart(1.5f, upper, true);
  ManPart* hand = MakePart(0.4f, forearm, true);
  // No exit follows this contact, so when grounding turns false at the end the broken parent is
  // the cause, not a lost contact.
  hand->OnCollisionEnter(Hit(wall, {0, 0.1f, 0}));
  EXPECT_TRUE(hand->IsGrounding());
  upper->BreakJoint(nullptr);  // no joints of its own: stays whole
  EXPECT_FALSE(upper->IsBroken());
  forearm->BreakJoint(nullptr);
  EXPECT_TRUE(forearm->IsBrokenLocal());
  EXPECT_FALSE(hand->IsBrokenLocal());
  EXPECT_TRUE(hand->IsBroken());
  EXPECT_FALSE(hand->IsGrounding());
}

TEST_F(ManPartTest, TheBreakEffectIsLoggedAndShownOnceAtItsRoot) {
  engine::LogCapture log;
  ManPart* parent = MakePart(1);
  ManPart* part = MakePart(1, parent, true);
  engine::GameObject* root = scene.CreateObject("FxRoot");
  part->effectRoot = root->transform();
  std::string error;
  auto fx = engine::Template::Parse(R"({"name": "Puff"})", "Effects/Puff", error);
  ASSERT_TRUE(fx);
  part->BreakJoint(fx);
  // The part is already broken here, so the call must not put a second effect under the root.
  part->BreakJoint(fx);
  EXPECT_EQ(root->transform()->ChildCount(), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "BreakJoint: Part Puff FxRoot"));
  // Without a root the joints still go and nothing is logged.
  ManPart* other = MakePart(1, parent, true);
  other->BreakJoint(fx);
  EXPECT_TRUE(other->IsBrokenLocal());
}

TEST_F(ManPartTest, CourseObjectsAreRecognisedThroughTheHooks) {
  // These three pointers are plain numbers used as identities. The part may compare them or hand
  // them to the owner, but reading through one would crash.
  auto* gate = reinterpret_cast<Gate*>(0x20);
  auto* breakable = reinterpret_cast<BreakableObject*>(0x30);
  auto* destroyer = reinterpret_cast<DestroyerObject*>(0x40);
  engine::GameObject* softWall = scene.CreateObject("Soft");
  softWall->AddComponent<engine::BoxCollider>();
  engine::GameObject* crusher = scene.CreateObject("Crusher");
  crusher->AddComponent<engine::BoxCollider>();
  CourseHooks& hooks = level.hooks;
  // The hooks refer to this test's local variables, so they may be called only while the test body
  // runs.
  hooks.findGate = [&](engine::GameObject& g) { return &g == softWall ? gate : nullptr; };
  hooks.isSoftWall = [&](engine::GameObject& g) { return &g == softWall; };
  hooks.findBreakable = [&](engine::GameObject& g) { return &g == softWall ? breakable : nullptr; };
  hooks.findDestroyer = [&](engine::GameObject& g) { return &g == crusher ? destroyer : nullptr; };

  // A soft wall adds no damage but counts, and still notifies its gate and breakable object.
  ManPart* part = MakePart(1);
  // An ordinary wall at this speed would add 900 damage at mass 1.
  part->OnCollisionEnter(Hit(softWall, {0, 0, 30}));
  EXPECT_EQ(part->Damage(), 0);
  EXPECT_EQ(part->CollisionCount(), 1);
  ASSERT_EQ(owner->gates.size(), 1u);
  ASSERT_EQ(owner->breakables.size(), 1u);
  // The owner receives the relative velocity with its sign turned round: (0, 0, 30) arrives as (0,
  // 0, -30).
  EXPECT_EQ(owner->breakVelocities[0], Vector3(0, 0, -30));

  // A destroyer adds the break threshold plus one, whatever the speed, so the part breaks next step.
  ManPart* parent = MakePart(1);
  // The damage threshold of 300 is far above what this slow touch could reach (0.01 squared is
  // 0.0001), so the 1001 below can come only from the destroyer. The extra one matters because
  // damage equal to the threshold does not break a part.
  ManPart* leg = MakePart(1, parent, true, true, 1000.0f, 300);
  leg->OnCollisionEnter(Hit(crusher, {0, 0.01f, 0}));
  EXPECT_EQ(leg->Damage(), 1001);
  leg->ManualFixedUpdate(0.02f, false, true);
  EXPECT_TRUE(leg->IsBrokenLocal());
  // A part without a threshold takes 1 through a trigger volume.
  ManPart* chest = MakePart(1, nullptr, false, false, std::nullopt);
  // With no break threshold the base is 0, and 0 + 1 gives 1. A trigger has no matching collision
  // exit, so it must leave the collision count alone.
  chest->OnTriggerEnter(crusher->GetComponent<engine::Collider>());
  EXPECT_EQ(chest->Damage(), 1);
  EXPECT_EQ(chest->CollisionCount(), 0);
}

}  // namespace
}  // namespace jetflight
