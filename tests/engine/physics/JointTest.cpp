/*
 * Checks physics joints by running a fixture's world for a fixed number of 0.02 s steps and then
 * reading transforms and the constraint count. Small scenes hang a dynamic box from a kinematic
 * one, and end the joint either by destroying its component or by overloading it. A larger scene
 * loads a ragdoll template, pushes it and checks that its parts still hang together.
 */
#include "PhysicsFixture.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::testing {
namespace {

struct JointCase {
  const char* name;
  // A plain function pointer, so the lambdas given below must capture nothing and spell out Joint*
  // as their return type.
  Joint* (*add)(GameObject*);
};

class JointRemovalTest : public PhysicsFixture, public ::testing::WithParamInterface<JointCase> {};

TEST_P(JointRemovalTest, HoldsThePartUntilTheJointIsRemoved) {
  Rigidbody* hook = Box(Vector3(0, 5, 0), Vector3(0.5f));
  hook->SetIsKinematic(true);
  Rigidbody* part = Box(Vector3(0, 4, 0), Vector3(0.4f, 1, 0.4f));
  Joint* joint = GetParam().add(part->gameObject());
  joint->connectedBody = hook;
  // The part is 1 high and centred at y = 4, so this is its top face at 4.5, a quarter unit below
  // the hook's underside at 4.75.
  joint->anchor = Vector3(0, 0.5f, 0);
  joint->axis = Vector3(1, 0, 0);
  Step(50);
  EXPECT_EQ(world.ConstraintCount(), 1);
  EXPECT_NEAR(part->transform()->Position().y, 4, 0.05f);
  DestroyImmediate(joint);
  Step(50);
  EXPECT_EQ(world.ConstraintCount(), 0);
  // There is no ground here, so a second of free fall takes the part well below 2.
  EXPECT_LT(part->transform()->Position().y, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JointRemovalTest,
    ::testing::Values(JointCase{"Fixed", [](GameObject* o) -> Joint* { return o->AddComponent<FixedJoint>(); }},
                      JointCase{"Hinge", [](GameObject* o) -> Joint* { return o->AddComponent<HingeJoint>(); }},
                      JointCase{"Character", [](GameObject* o) -> Joint* { return o->AddComponent<CharacterJoint>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ABrokenJointDestroysItsComponent) {
  Rigidbody* hook = Box(Vector3(0, 5, 0), Vector3(0.5f));
  hook->SetIsKinematic(true);
  Rigidbody* part = Box(Vector3(0, 4, 0), Vector3(0.4f, 1, 0.4f), 10);
  auto* joint = part->gameObject()->AddComponent<FixedJoint>();
  joint->connectedBody = hook;
  // At mass 10, any gravity above 5 m/s² pulls harder than 50.
  joint->breakForce = 50;  // less than the part's weight
  Step(5);
  RunFrames(1);
  EXPECT_EQ(part->GetComponent<FixedJoint>(), nullptr);
  EXPECT_EQ(world.ConstraintCount(), 0);
}

class RagdollTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes(ComponentRegistry::Instance());
    Template::RegisterLoader();
    Assets::Reset();
    Assets::SetRoot(JETFLIGHT_TEST_ASSETS);
  }
  void TearDown() override {
    PhysicsFixture::TearDown();
    Assets::Reset();
  }
};

TEST_F(RagdollTest, TemplateWithJointsInstantiatesAndSettlesInOnePiece) {
  Ground();
  auto t = Assets::Load<Template>("Physics/Ragdoll");
  ASSERT_TRUE(t);
  GameObject* man = t->Instantiate(scene, Vector3(0, 1.5f, 0), Euler(0, 0, 30));
  ASSERT_TRUE(man);
  auto joints = man->GetComponentsInChildren<Joint>();
  auto parts = man->GetComponentsInChildren<Rigidbody>();
  ASSERT_EQ(joints.size(), 10u);
  ASSERT_EQ(parts.size(), 11u);
  struct Link {
    Transform* child;
    Vector3 local;  // the child's place in its parent when built
  };
  std::vector<Link> links;
  // Taken before the push, while each child still has its built offset.
  for (Joint* j : joints) links.push_back({j->transform(), j->transform()->LocalPosition()});
  parts[3]->AddForce(Vector3(0, 0, 300), ForceMode::Impulse);
  Step(250);
  EXPECT_EQ(world.ConstraintCount(), 10);
  for (const Link& l : links) {
    // Measuring against the parent's current pose lets the ragdoll fall and turn freely; only a
    // joint pulled apart by 0.05 or more fails.
    Vector3 expected = l.child->Parent()->TransformPoint(l.local);
    EXPECT_LT(Distance(l.child->Position(), expected), 0.05f) << l.child->gameObject()->Name();
  }
  for (Rigidbody* p : parts) {
    EXPECT_GT(p->transform()->Position().y, -0.05f) << p->gameObject()->Name();
    EXPECT_LT(p->transform()->Position().y, 1.0f) << p->gameObject()->Name();
    // The bound is 7, with a little room for rounding.
    EXPECT_LE(Magnitude(p->angularVelocity()), 7.0001f);
  }
}

}  // namespace
}  // namespace engine::testing
