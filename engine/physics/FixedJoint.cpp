/*
 * Welds a part to another body or the world by locking two frames together.
 */
#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                const btTransform& frameB) const {
  // btFixedConstraint has no one-body constructor; Bullet's shared massless body sits at the
  // origin, so `frameB` then acts as a world pose.
  return std::make_unique<btFixedConstraint>(a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB);
}

}  // namespace engine
