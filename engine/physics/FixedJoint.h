#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Holds the part in the pose it had relative to the connected body when the joint was built.
class FixedJoint final : public Joint {
 public:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace engine
