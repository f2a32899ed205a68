#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with a cone of swing and a range of twist (shoulders, hips, neck). Twist turns
// about `axis` between the low and high limits; swing1 leans about `swingAxis`, swing2 about the
// third axis. Degrees.
class CharacterJoint final : public Joint {
 public:
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;

  template <class V>
  void Reflect(V& v) {
    Joint::Reflect(v);
    v("lowTwistLimit", lowTwistLimit);
    v("highTwistLimit", highTwistLimit);
    v("swing1Limit", swing1Limit);
    v("swing2Limit", swing2Limit);
  }
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace engine
