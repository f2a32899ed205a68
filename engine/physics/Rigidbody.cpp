/*
 * Routes motion calls to the Bullet body while the record is in the world, and otherwise to the
 * transform and the pending values. Mass, gravity, kinematic state and detection mode are stored
 * here and the body is marked dirty, which leaves applying them to the world. Bullet's pose
 * belongs to the principal frame, not the object: object pose times principal gives the body pose,
 * and body pose times principalInverse gives the object pose back. world_ and record_ are never
 * assigned here; the world sets them as a friend.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

using namespace physics;

namespace {
// A record can exist before its body is in the world, so a non-null record alone does not permit
// touching the body.
bool Live(const BodyRecord* r) { return r && r->inWorld; }
}  // namespace

// Only a safety net: the scene disables components before destroying them.
Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = Physics::World()) w->Add(this);
}
void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}
void Rigidbody::OnTransformParentChanged() {
  if (world_) world_->HierarchyChanged();
}
void Rigidbody::Changed() {
  if (world_) world_->MarkDirty(this);
}

void Rigidbody::SetMass(float m) {
  // The floor keeps the division by mass in AddForce finite; zero, negative and NaN input all end
  // up as 1e-6.
  mass_ = m > 1e-6f ? m : 1e-6f;
  Changed();
}
void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  Changed();
}
void Rigidbody::SetIsKinematic(bool k) {
  if (k == isKinematic_) return;
  // Clears velocities held from before the body went live. A body still waiting keeps what was set
  // for it.
  if (!k && Live(record_)) pendingVelocity_ = pendingAngular_ = Vector3(0.0f);
  isKinematic_ = k;
  Changed();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
  ccd_ = m;
  Changed();
}

Vector3 Rigidbody::position() const {
  if (!Live(record_)) return transform()->Position();
  // Transforming the inverse's origin gives the object's position without multiplying the bases.
  // With an unrotated principal frame 1 above the object, a body at height 5 gives 5 - 1 = 4.
  return FromBt(record_->body->getWorldTransform()(record_->principalInverse.getOrigin()));
}

Quaternion Rigidbody::rotation() const {
  if (!Live(record_)) return transform()->Rotation();
  // The basis of the pose alone: the same product the whole pose would hold.
  return FromBt(record_->FollowRotation(record_->body->getWorldTransform().getBasis() *
                                        record_->principalInverse.getBasis()));
}

// Moves the body and its transform at once; the world then sees no foreign move.
void Rigidbody::SetPosition(const Vector3& p) {
  transform()->SetPosition(p);
  if (!Live(record_)) return;
  btTransform pose = ToBt(p, transform()->Rotation()) * record_->principal;
  record_->body->setWorldTransform(pose);
  // Bullet blends and extrapolates from this second pose, so it has to jump together with the
  // first.
  record_->body->setInterpolationWorldTransform(pose);
  record_->previousPose = pose;  // a teleport is not blended across
  record_->body->activate(true);
  // Read after the transform was written, so the stored version includes this very change.
  record_->version = transform()->Version();
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform()->SetRotation(q);
  if (!Live(record_)) return;
  btTransform pose = ToBt(transform()->Position(), q) * record_->principal;
  // The object's rotation is kept in the record at unit length, apart from the body's basis, which
  // also contains the principal axes.
  record_->rotation = ToBt(NormalizeQ(q));
  record_->body->setWorldTransform(pose);
  record_->body->setInterpolationWorldTransform(pose);
  record_->previousPose = pose;
  record_->body->activate(true);
  record_->version = transform()->Version();
}

Vector3 Rigidbody::velocity() const { return Live(record_) ? FromBt(record_->body->getLinearVelocity()) : pendingVelocity_; }
Vector3 Rigidbody::angularVelocity() const {
  return Live(record_) ? FromBt(record_->body->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (isKinematic_) return;
  // Until the body is live the value waits here, and velocity() reads it back from the same place.
  if (!Live(record_)) {
    pendingVelocity_ = v;
    return;
  }
  record_->body->setLinearVelocity(ToBt(v));
  // A sleeping body is not integrated, so without this the new velocity would have no effect.
  record_->body->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (isKinematic_) return;
  // Clamped before the branch, so the held and the live value obey the same limit: with a limit of
  // 7, (0, 10, 0) becomes (0, 7, 0).
  Vector3 clamped = ClampMagnitude(w, maxAngularVelocity);
  if (!Live(record_)) {
    pendingAngular_ = clamped;
    return;
  }
  record_->body->setAngularVelocity(ToBt(clamped));
  record_->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  // Scaling by mass cancels the later division by it: a VelocityChange of 3 on mass 2 becomes an
  // impulse of 6, and 6 / 2 is 3 again.
  Vector3 f = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass_ : force;
  bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  if (!Live(record_)) {
    // Before the body exists: an impulse becomes velocity now, a force waits for the first step.
    if (impulse)
      pendingVelocity_ += f / mass_;
    else
      pendingForce_ += f;
    return;
  }
  btRigidBody& b = *record_->body;
  if (impulse)
    b.applyCentralImpulse(ToBt(f));
  else
    b.applyCentralForce(ToBt(f));
  b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  // While live, rotation() is the physics pose, so a blended display pose does not turn the force.
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  AddForce(force, mode);
  // An off-centre force equals the same force at the centre plus arm x force: arm (1, 0, 0) and
  // force (0, 2, 0) add a torque of (0, 0, 2).
  Vector3 arm = worldPoint - WorldCenterOfMass();
  // AddForce scaled only its own copy, so the torque needs the mass factor again.
  Vector3 f = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass_ : force;
  Vector3 torque = Cross(arm, f);
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    if (Live(record_))
      record_->body->applyTorqueImpulse(ToBt(torque));
    else
      pendingTorqueImpulse_ += torque;  // the inertia is known once the body is built
  } else {
    // The torque already contains the mass, so it goes in as a plain Force; passing the mode on
    // would scale it by the inertia too.
    AddTorque(torque);
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  if (!Live(record_)) {
    pendingTorque_ += torque;
    return;
  }
  btRigidBody& b = *record_->body;
  btVector3 t = ToBt(torque);
  // Mass-independent modes scale by the inertia, so the same input gives the same spin.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Bullet keeps the inverse tensor in world axes; inverting it gives the inertia that turns an
    // angular acceleration into a torque.
    btMatrix3x3 inertiaWorld = b.getInvInertiaTensorWorld().inverse();
    t = inertiaWorld * t;
  }
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    b.applyTorqueImpulse(t);
  else
    b.applyTorque(t);
  b.activate(true);
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!Live(record_)) {
    transform()->SetPosition(p);
    return;
  }
  if (!isKinematic_) {
    SetPosition(p);
    return;
  }
  // Starts from a target already set, so MovePosition followed by MoveRotation in the same step
  // keeps both changes instead of the second undoing the first.
  btTransform current = record_->hasMoveTarget ? record_->moveTarget : record_->body->getWorldTransform();
  Quaternion q = FromBt((current * record_->principalInverse).getRotation());
  record_->moveTarget = ToBt(p, q) * record_->principal;
  record_->hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!Live(record_)) {
    transform()->SetRotation(q);
    return;
  }
  if (!isKinematic_) {
    SetRotation(q);
    return;
  }
  btTransform current = record_->hasMoveTarget ? record_->moveTarget : record_->body->getWorldTransform();
  // Mirror of MovePosition: the position is kept and the rotation replaced.
  Vector3 p = FromBt((current * record_->principalInverse).getOrigin());
  record_->moveTarget = ToBt(p, q) * record_->principal;
  record_->hasMoveTarget = true;
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  return Live(record_) ? FromBt(record_->body->getCenterOfMassPosition()) : transform()->Position();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Without a body the transform's position stands in for the centre of mass.
  if (!Live(record_)) return pendingVelocity_ + Cross(pendingAngular_, worldPoint - transform()->Position());
  const btRigidBody& b = *record_->body;
  // Despite its name, the Bullet call takes an offset from the centre of mass in world axes, not a
  // point in body space.
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

void Rigidbody::WakeUp() {
  if (Live(record_)) record_->body->activate(true);
}

// A body that is not in the world counts as awake.
bool Rigidbody::IsSleeping() const { return Live(record_) && !record_->body->isActive(); }

}  // namespace engine
