/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it, and
 * setters either ask for a rebuild or write to the live Bullet object. The world and record
 * pointers may be null, in which case setters just store the value for later use.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

// Only a safety net: the scene disables components before destroying them.
Collider::~Collider() {
  if (world_) world_->Remove(this);
}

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
  // Friction is no part of the shape, so it goes straight to the live object without a rebuild.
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

float Collider::Checked(float value, float fallback, const char* field) const {
  if (std::isfinite(value)) return value;
  Log::Warning("{} on \"{}\": {} is not a finite number; using {}", TypeName(), name(), field, fallback);
  return fallback;
}

// One bad component replaces the whole vector, not just that component.
Vector3 Collider::Checked(const Vector3& value, const Vector3& fallback, const char* field) const {
  if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return value;
  Log::Warning("{} on \"{}\": {} is not a finite vector; using ({}, {}, {})", TypeName(), name(), field, fallback.x,
               fallback.y, fallback.z);
  return fallback;
}

// The record tells which body the world really built this collider into; the search up the
// hierarchy serves only while there is no record.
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
    // Bullet keeps a body's pose at its centre of mass; principalInverse leads back to the pose of
    // the object.
    btTransform objectPose = b.body->getWorldTransform() * b.principalInverse;
    // The part's place relative to the body comes from the scene transforms and is then applied to
    // the simulated pose, so the box follows the body as Bullet has it.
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
