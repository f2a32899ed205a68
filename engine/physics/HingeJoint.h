#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Turns about `axis` only (elbows, knees), optionally between minLimit and maxLimit (degrees,
// measured from the pose the joint was built in).
class HingeJoint final : public Joint {
 public:
  bool useLimits = true;
  float minLimit = 0;
  float maxLimit = 120;

  template <class V>
  void Reflect(V& v) {
    Joint::Reflect(v);
    v("useLimits", useLimits);
    v("minLimit", minLimit);
    v("maxLimit", maxLimit);
  }
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace engine
