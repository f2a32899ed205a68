#pragma once
// Base of the joints. A joint sits on the object of the part it holds (which must have a
// Rigidbody) and ties it to `connectedBody`, or to the world when that is empty. `anchor`, `axis`
// and `swingAxis` are in the part's local space; the connected side is taken from the poses when
// the joint is built. The two jointed parts never collide with each other. Removing or disabling
// the joint frees the part at the next step; when `breakForce` is exceeded the joint breaks and
// its component is destroyed. A destroyed connected body also frees the part.

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <limits>
#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

namespace physics {
struct JointRecord;
}

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vector3 anchor{0.0f};
  Vector3 axis{1, 0, 0};
  Vector3 swingAxis{0, 1, 0};
  float breakForce = std::numeric_limits<float>::infinity();

  bool broken() const { return broken_; }

  template <class V>
  void Reflect(V& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("axis", axis);
    v("swingAxis", swingAxis);
    v("breakForce", breakForce);
  }

  // Builds the Bullet constraint; frames are given in each body's centre-of-mass frame with x
  // along `axis` and z along `swingAxis` (orthogonalised). `b` null means the world.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;

  // After changing fields at run time: the world rebuilds the constraint before the next step.
  void ApplyChanges();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool broken_ = false;
  PhysicsWorld* world_ = nullptr;
  physics::JointRecord* record_ = nullptr;
};

}  // namespace engine
