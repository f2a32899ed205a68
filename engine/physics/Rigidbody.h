#pragma once
// A simulated body: its shape is every collider on its object and on children without their own
// body. The centre of mass and inertia follow from the colliders (by volume). After each step the
// world writes the body's pose to the transform; game code that moves the transform in between
// teleports the body (velocity kept). Kinematic bodies follow MovePosition/MoveRotation with a
// velocity that others feel, or the transform without one.
//
// Interpolated bodies (interpolation = Interpolate) are shown between physics steps: after a
// frame's steps the world writes to their transforms the pose blended between the last two steps
// at the frame's place between them, and puts the physics pose back before the next steps. So the
// transform is what the player sees, while position() and rotation() (and every physics-step
// reader of the transform) keep the physics pose. Frames that fall between steps then show motion
// instead of repeating a pose; the price is one step of display lag.
//
// Drag follows v *= 1 / (1 + dt * drag) per step. Bullet has no angular speed cap, so the world
// clamps to maxAngularVelocity before and after every tick.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
struct BodyRecord;
}

enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;
  float mass() const { return mass_; }
  void SetMass(float m);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  float drag = 0;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7;  // rad/s
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);

  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(const Vector3& w);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies only: reach this pose at the end of the next step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  Vector3 WorldCenterOfMass() const;
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  void WakeUp();
  bool IsSleeping() const;

  template <class V>
  void Reflect(V& v) {
    v("mass", mass_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("maxAngularVelocity", maxAngularVelocity);
    v("collisionDetectionMode", ccd_);
    v("interpolation", interpolation);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsWorld;
  void Changed();
  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
  // Held until the body enters the world (it is built between steps).
  Vector3 pendingVelocity_{0.0f}, pendingAngular_{0.0f};
  Vector3 pendingForce_{0.0f}, pendingTorque_{0.0f}, pendingTorqueImpulse_{0.0f};
  PhysicsWorld* world_ = nullptr;
  physics::BodyRecord* record_ = nullptr;
};

}  // namespace engine
