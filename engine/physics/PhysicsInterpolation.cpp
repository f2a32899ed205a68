// The display of interpolated bodies between physics steps (see Rigidbody and PhysicsWorld).

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine {

using namespace physics;

namespace {

bool Interpolated(const BodyRecord& b) {
  return b.rigidbody && b.rigidbody->interpolation == RigidbodyInterpolation::Interpolate;
}

// A body whose transform hangs below an interpolated body moves when that one is shown.
bool BelowInterpolated(const BodyRecord& b) {
  for (const BodyRecord* above : b.bodiesAbove)
    if (Interpolated(*above)) return true;
  return false;
}

bool SamePose(const btTransform& a, const btTransform& b) {
  // Bit for bit: values that compare equal may still differ in the sign of a zero.
  for (int row = 0; row < 3; ++row)
    if (std::memcmp(&a.getBasis()[row][0], &b.getBasis()[row][0], 3 * sizeof(btScalar)) != 0) return false;
  return std::memcmp(&a.getOrigin()[0], &b.getOrigin()[0], 3 * sizeof(btScalar)) == 0;
}

// The transform holds what writing the physics pose would write now.
bool PoseInTransform(const BodyRecord& b) {
  return b.poseInTransform && b.rigidbody->transform()->Version() == b.poseVersion &&
         SamePose(b.body->getWorldTransform(), b.writtenPose);
}

// Every body above that this pass put back holds again what it held when this one's values were
// kept (kept values are local: they stand only over the same parents).
bool AboveRestoredExact(const BodyRecord& b) {
  for (const BodyRecord* above : b.bodiesAbove)
    if (above->showWrite && !above->restoredExact) return false;
  return true;
}

}  // namespace

void PhysicsWorld::Impl::KeepPreviousPoses() {
  for (auto& b : bodies)
    if (b->inWorld && Interpolated(*b)) {
      b->previousPose = b->body->getWorldTransform();
      b->hasPreviousPose = true;
    }
}

void PhysicsWorld::Impl::FindBodiesAbove() {
  // Found once per change of the bodies or the hierarchy, not per display: the walk up the
  // hierarchy and the component look-ups were most of the display pass.
  std::unordered_map<const Transform*, BodyRecord*> byTransform;
  for (auto& b : bodies)
    if (b->rigidbody) byTransform.emplace(b->rigidbody->transform(), b.get());
  for (auto& b : bodies) {
    b->bodiesAbove.clear();
    if (!b->rigidbody) continue;
    for (const Transform* p = b->rigidbody->transform()->Parent(); p; p = p->Parent())
      if (auto it = byTransform.find(p); it != byTransform.end()) b->bodiesAbove.push_back(it->second);
  }
  aboveDirty = false;
}

void PhysicsWorld::Impl::ShowPoses(float fraction) {
  bool any = false;
  for (BodyRecord* b : writeOrder) any |= b->inWorld && Interpolated(*b);
  if (!any) return;
  if (aboveDirty) FindBodiesAbove();
  const bool physicsPoses = fraction >= 1;
  // Decide every write before the first one: writing a parent moves its children's transforms.
  for (BodyRecord* b : writeOrder) {
    b->showWrite = false;
    b->restoredExact = false;
    if (!b->inWorld || !b->rigidbody) continue;
    const Transform& t = *b->rigidbody->transform();
    b->showWrite = t.Version() == b->version && (Interpolated(*b) || BelowInterpolated(*b));
    if (!b->showWrite) {
      b->kept = false;
    } else if (!physicsPoses && !b->kept) {
      // The first display since the physics poses were written keeps them.
      b->kept = true;
      b->keptExact = PoseInTransform(*b);
      b->keptPosition = t.LocalPosition();
      b->keptRotation = t.LocalRotation();
    }
  }
  for (BodyRecord* b : writeOrder) {
    if (!b->showWrite) continue;
    Transform& t = *b->rigidbody->transform();
    const btTransform& physics = b->body->getWorldTransform();
    if (physicsPoses && b->kept && b->keptExact && SamePose(physics, b->writtenPose) && AboveRestoredExact(*b)) {
      t.RestoreLocalPose(b->keptPosition, b->keptRotation);
      b->restoredExact = true;
    } else {
      btTransform pose = physics;
      if (Interpolated(*b) && b->hasPreviousPose && !physicsPoses) {
        pose.setOrigin(b->previousPose.getOrigin().lerp(pose.getOrigin(), fraction));
        pose.setRotation(b->previousPose.getRotation().slerp(pose.getRotation(), fraction));
      }
      pose = pose * b->principalInverse;
      // The physics pose itself is written as the step's read-back writes it (the rotation's sign
      // following the body), so that the values kept above are exactly what this would write.
      t.SetPositionAndRotation(FromBt(pose.getOrigin()),
                               FromBt(physicsPoses ? b->FollowRotation(pose.getBasis()) : pose.getRotation()));
      if (physicsPoses) b->writtenPose = physics;
    }
    b->poseInTransform = physicsPoses;
    b->poseVersion = t.Version();
    if (physicsPoses) b->kept = false;
  }
  for (BodyRecord* b : writeOrder)
    if (b->showWrite) b->version = b->rigidbody->transform()->Version();
}

void PhysicsWorld::ShowInterpolatedPoses(float fraction) {
  if (impl_->stepping) return;
  impl_->ShowPoses(std::clamp(fraction, 0.0f, 1.0f));
}

}  // namespace engine
