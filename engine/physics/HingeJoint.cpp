/*
 * Builds a Bullet hinge between two bodies, or between one body and the world when `b` is null,
 * from joint frames whose x axis is the hinge axis.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) const {
  // Bullet hinges turn about the frame's z axis; ours turn about x.
  btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
  std::unique_ptr<btHingeConstraint> c;
  if (b)
    c = std::make_unique<btHingeConstraint>(a, *b, frameA * toZ, frameB * toZ);
  else
    c = std::make_unique<btHingeConstraint>(a, frameA * toZ);
  // Swapped limits still work: 30 and -10 become -10 to 30 degrees.
  if (useLimits) c->setLimit(std::min(minLimit, maxLimit) * math::kDeg2Rad, std::max(minLimit, maxLimit) * math::kDeg2Rad);
  return c;
}

}  // namespace engine
