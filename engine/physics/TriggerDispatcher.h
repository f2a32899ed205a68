#pragma once
// Bullet's collision dispatcher with a cheaper narrow phase for triggers.
//
// A trigger only needs to know whether it touches something, never where or how deep. Bullet's
// general convex pair (a capsule of the man inside a coin's sphere or a gate's box, say) finds
// that out with GJK and then, because the shapes overlap, with EPA for the penetration depth:
// tens of thousands of instructions a pair each step, most of the narrow phase in a level. Here
// such pairs run GJK alone with the same inputs: shapes apart by more than the contact breaking
// threshold do not touch, shapes closer than that or overlapping (GJK then finds no separation)
// touch, which is exactly when Bullet's own pair holds a contact point. The pair keeps one
// placeholder point while it touches and none otherwise, so begin, stay and end follow the
// overlap step by step. Pairs that Bullet already handles without EPA (sphere-sphere, box-box),
// concave shapes and the children of compound shapes keep Bullet's algorithms.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;
};

}  // namespace engine::physics
