#pragma once
// Bullet's collision dispatcher with a cheaper narrow phase, giving the same contacts.
//
// Pairs far apart: the broadphase pairs shapes whose boxes overlap, and most of those pairs (the
// man's own parts, which overlap in their boxes all the time, above all) are not touching. A pair
// of convex shapes whose bounding spheres are farther apart than the contact breaking threshold
// cannot touch, so when its manifold exists and holds no point, Bullet's narrow phase would only
// find that out again (GJK, to a separation beyond the threshold, adding nothing and removing
// nothing) and is skipped. A pair that still holds points always runs, so they are dropped as
// Bullet drops them, and so does a pair that has no manifold yet: making it later would change
// the order of the dispatcher's manifolds, which the solver follows.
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

// What the dispatcher keeps of a shape for the far-apart test: the sphere around it (in the
// shape's frame) and its contact breaking threshold. The shape's user pointer points at it.
struct ShapeBound {
  btVector3 centre{0, 0, 0};
  btScalar radius = 0;
  btScalar breakingThreshold = 0;
};

class PhysicsDispatcher final : public btCollisionDispatcher {
 public:
  explicit PhysicsDispatcher(btCollisionConfiguration* config);
  // Fills `bound` for a convex shape and links it from the shape; `bound` must live as long as
  // the shape does. Shapes without one take Bullet's narrow phase every time.
  static void Describe(btCollisionShape& shape, ShapeBound& bound);
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;
};

}  // namespace engine::physics
