#include "engine/physics/Collider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Collider::OnEnable() {
  if (PhysicsWorld* w = Physics::World()) w->Add(this);
}
void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}
void Collider::OnTransformParentChanged() {
  if (world_) world_->HierarchyChanged();
}
void Collider::ShapeChanged() {
  if (world_) world_->MarkDirty(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}
void Collider::SetFriction(float f) {
  friction_ = f < 0 ? 0 : f;
  if (record_ && record_->object) record_->object->setFriction(friction_);
}
void Collider::SetBounciness(float b) {
  bounciness_ = math::Clamp01(b);
  if (record_ && record_->object) record_->object->setRestitution(bounciness_);
}
void Collider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (record_) return record_->body ? record_->body->rigidbody : nullptr;
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  Bounds out;
  out.center = transform()->TransformPoint(center_);
  if (!record_ || !record_->shape) return out;
  btTransform pose;
  if (record_->objectInWorld) {
    pose = record_->object->getWorldTransform();
  } else if (record_->body && record_->body->inWorld) {
    // A part: the body's pose with the part's place in the compound.
    const physics::BodyRecord& b = *record_->body;
    btTransform objectPose = b.body->getWorldTransform() * b.principal.inverse();
    btTransform local = physics::ObjectPose(*b.rigidbody->transform()).inverse() * physics::ColliderPose(*this);
    pose = objectPose * local;
  } else {
    pose = physics::ColliderPose(*this);
  }
  btVector3 lo, hi;
  record_->shape->getAabb(pose, lo, hi);
  out.center = physics::FromBt((lo + hi) * 0.5f);
  out.extents = physics::FromBt((hi - lo) * 0.5f);
  return out;
}

}  // namespace engine
