#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                                    const btTransform& frameB) const {
  // Bullet's twist range is symmetric: turn the part's frame to the middle of the asked range.
  float low = std::min(lowTwistLimit, highTwistLimit), high = std::max(lowTwistLimit, highTwistLimit);
  float middle = 0.5f * (low + high) * math::kDeg2Rad;
  float twist = std::max(0.5f * (high - low), 0.0f) * math::kDeg2Rad;
  btTransform ownFrame = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
  std::unique_ptr<btConeTwistConstraint> c;
  if (b)
    c = std::make_unique<btConeTwistConstraint>(a, *b, ownFrame, frameB);
  else
    c = std::make_unique<btConeTwistConstraint>(a, ownFrame);
  // Bullet's swing span 1 turns about the frame's z axis (our swingAxis), span 2 about y.
  float s1 = std::clamp(swing1Limit, 0.0f, 177.0f) * math::kDeg2Rad;
  float s2 = std::clamp(swing2Limit, 0.0f, 177.0f) * math::kDeg2Rad;
  c->setLimit(s1, s2, twist);
  return c;
}

}  // namespace engine
