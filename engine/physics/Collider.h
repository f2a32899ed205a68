#pragma once
// Base of the collider components. A collider without a rigidbody above it (on its object or a
// parent) is static geometry; under a rigidbody it becomes one part of that body's compound shape
// (its pose relative to the body is taken when the body is built). Triggers are always separate
// objects that report overlaps but never push; on a body they follow its pose. Sizes are scaled by
// the transform's lossy scale. Disabling the component takes it out of the world at the next step.
//
// Friction and bounciness of two touching colliders combine by their average.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

#include <memory>

class btCollisionShape;

namespace engine {

namespace physics {
struct ColliderRecord;
}

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);

  // The body this collider is part of (or rides on, for a trigger); null for static geometry.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider as the world last placed it; empty at the transform
  // position when the collider is not in a world.
  Bounds bounds() const;

  template <class V>
  void Reflect(V& v) {
    v("isTrigger", isTrigger_);
    v("friction", friction_);
    v("bounciness", bounciness_);
    v("center", center_);
  }

  // A new Bullet shape for the given lossy scale, centred on the collider's centre.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 protected:
  // Called by setters of shape fields: the world rebuilds the shape before the next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  Vector3 center_{0.0f};
  PhysicsWorld* world_ = nullptr;
  physics::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
