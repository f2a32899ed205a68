// The display of interpolated bodies between physics steps (see Rigidbody and PhysicsWorld).

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

using namespace physics;

namespace {

bool Interpolated(const BodyRecord& b) {
  return b.rigidbody && b.rigidbody->interpolation == RigidbodyInterpolation::Interpolate;
}

// A body whose transform hangs below an interpolated body moves when that one is shown.
bool BelowInterpolated(const Transform& t) {
  for (const Transform* p = t.Parent(); p; p = p->Parent())
    if (const auto* rb = p->gameObject()->GetComponent<Rigidbody>();
        rb && rb->interpolation == RigidbodyInterpolation::Interpolate)
      return true;
  return false;
}

}  // namespace

void PhysicsWorld::Impl::KeepPreviousPoses() {
  for (auto& b : bodies)
    if (b->inWorld && Interpolated(*b)) {
      b->previousPose = b->body->getWorldTransform();
      b->hasPreviousPose = true;
    }
}

void PhysicsWorld::Impl::ShowPoses(float fraction) {
  bool any = false;
  for (BodyRecord* b : writeOrder) any |= b->inWorld && Interpolated(*b);
  if (!any) return;
  // Decide every write before the first one: writing a parent moves its children's transforms.
  for (BodyRecord* b : writeOrder) {
    b->showWrite = false;
    if (!b->inWorld || !b->rigidbody) continue;
    const Transform& t = *b->rigidbody->transform();
    b->showWrite = t.Version() == b->version && (Interpolated(*b) || BelowInterpolated(t));
  }
  for (BodyRecord* b : writeOrder) {
    if (!b->showWrite) continue;
    btTransform pose = b->body->getWorldTransform();
    if (Interpolated(*b) && b->hasPreviousPose && fraction < 1) {
      pose.setOrigin(b->previousPose.getOrigin().lerp(pose.getOrigin(), fraction));
      pose.setRotation(b->previousPose.getRotation().slerp(pose.getRotation(), fraction));
    }
    pose = pose * b->principal.inverse();
    b->rigidbody->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  for (BodyRecord* b : writeOrder)
    if (b->showWrite) b->version = b->rigidbody->transform()->Version();
}

void PhysicsWorld::ShowInterpolatedPoses(float fraction) {
  if (impl_->stepping) return;
  impl_->ShowPoses(std::clamp(fraction, 0.0f, 1.0f));
}

}  // namespace engine
