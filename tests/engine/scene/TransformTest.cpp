/*
 * Builds small transform hierarchies in a scene and checks how a change to one node shows up in
 * another. World poses are composed from local values down the parent chain, and world setters are
 * turned back into local values under the current parent. The remaining tests cover reparenting,
 * version counting and child order.
 */
#include "support/Expect.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using TransformTest = testing::SceneFixture;


TEST_F(TransformTest, WorldPoseComposesParentAndChild) {
  Transform* parent = scene.CreateObject("p")->transform();
  Transform* child = scene.CreateObject("c", parent)->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the quarter
  // turn about y makes it (2,0,0), and the parent's position gives (12,0,0).
  engine::testing::ExpectNear(child->Position(), {12, 0, 0});
  engine::testing::ExpectNear(child->Forward(), kRight);
  engine::testing::ExpectNear(child->LossyScale(), {2, 2, 2});
  engine::testing::ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
  engine::testing::ExpectNear(parent->TransformDirection(kForward), kRight);
  engine::testing::ExpectNear(parent->TransformVector(kForward), 2.0f * kRight);
  child->SetPosition({10, 4, 0});
  // The world offset from the parent is (0,4,0). The turn about y leaves it alone and the scale of
  // 2 halves it.
  engine::testing::ExpectNear(child->LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValuesAsAsked) {
  Transform* a = scene.CreateObject("a")->transform();
  Transform* b = scene.CreateObject("b")->transform();
  Transform* c = scene.CreateObject("c")->transform();
  a->SetPosition({5, 0, 0});
  c->SetPosition({1, 1, 1});
  c->SetParent(a, true);
  engine::testing::ExpectNear(c->Position(), {1, 1, 1});
  engine::testing::ExpectNear(c->LocalPosition(), {-4, 1, 1});
  c->SetParent(b, false);
  // Local values are kept this time, and b stands at the origin, so the world position becomes the
  // old local one.
  engine::testing::ExpectNear(c->Position(), {-4, 1, 1});
  EXPECT_EQ(a->ChildCount(), 0);
  b->SetParent(c);  // would be a cycle: refused
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(TransformTest, MovingAParentBumpsTheVersionOfItsChildren) {
  Transform* p = scene.CreateObject("p")->transform();
  Transform* c = scene.CreateObject("c", p)->transform();
  uint64_t before = c->Version();
  p->SetPosition({1, 0, 0});
  EXPECT_GT(c->Version(), before);
  engine::testing::ExpectNear(c->Position(), {1, 0, 0});
}

TEST_F(TransformTest, SiblingOrderIsKept) {
  Transform* p = scene.CreateObject("p")->transform();
  Transform* a = scene.CreateObject("a", p)->transform();
  Transform* b = scene.CreateObject("b", p)->transform();
  EXPECT_EQ(p->GetChild(0), a);
  b->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(a->SiblingIndex(), 1);
  // An index past the last child gives null.
  EXPECT_EQ(p->GetChild(5), nullptr);
}

}  // namespace
}  // namespace engine
