#pragma once
// The world's bookkeeping for each registered component. Records outlive their components until
// the world applies its queued changes between steps, so contact lists and Bullet objects never
// point at freed memory while a step or its callbacks run.

#include "engine/core/Math.h"

#include "engine/physics/PhysicsDispatcher.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::physics {

struct BodyRecord;

// Tags in btCollisionObject::getUserIndex() telling what getUserPointer() points at.
enum RecordKind : int { kBodyRecord = 1, kColliderRecord = 2, kQueryObject = 3 };

struct ColliderRecord {
  Collider* collider = nullptr;  // null once the component left the world
  uint64_t id = 0;               // creation order: orders contact pairs deterministically
  std::unique_ptr<btCollisionShape> shape;
  ShapeBound bound;  // linked from the shape
  Vector3 shapeScale{1.0f};
  BodyRecord* body = nullptr;  // attached body (also for triggers that ride on a body)
  // Standalone object for static colliders and triggers; parts of a body have none.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  bool dirty = true;  // shape or attachment must be rebuilt
  uint64_t version = ~0ull;
  int layer = 0;
  bool Standalone() const;
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;  // null once the component left the world
  uint64_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // used when the body has no or several parts
  std::vector<ColliderRecord*> parts;         // by child index of the compound
  btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
  btTransform principalInverse = btTransform::getIdentity();  // kept: poses are read back every step
  void SetPrincipal(const btTransform& t) {
    principal = t;
    principalInverse = t.inverse();
  }
  bool inWorld = false;
  bool dirty = true;
  int depth = 0;  // in the transform hierarchy: parents' poses are written first
  uint64_t version = ~0ull;
  int layer = 0;
  bool hasMoveTarget = false;
  btTransform moveTarget = btTransform::getIdentity();
  // The object's rotation as a quaternion that turns smoothly with the body. Bullet keeps a
  // matrix, and a quaternion read from a matrix comes out with either sign (they are the same
  // rotation); a controller that reads the sign as given (the long way round past a half turn)
  // would then be thrown from one step to the next. Each reading takes the sign nearer to the
  // last one, as a quaternion integrated step by step would have; a move by game code restarts it
  // from the rotation given.
  btQuaternion rotation{0, 0, 0, 1};
  btQuaternion FollowRotation(const btMatrix3x3& objectBasis) {
    btQuaternion q;
    objectBasis.getRotation(q);
    if (q.dot(rotation) < 0) q = -q;
    return rotation = q;
  }
  // Interpolated bodies: the pose before the latest step (what the display blends from), and
  // whether the display pass writes this body's transform.
  btTransform previousPose = btTransform::getIdentity();
  bool hasPreviousPose = false;
  bool showWrite = false;
  // The bodies whose transforms are ancestors of this one's, nearest first: when one of them is
  // interpolated, showing it moves this body's transform too. Kept by the display pass.
  std::vector<BodyRecord*> bodiesAbove;
  // Putting the physics poses back after a display was most of the display's cost. The display
  // keeps the transform's local values before it writes them, and they are put back as they were
  // instead of being worked out again when they are exactly what working it out would give:
  // they were written from `writtenPose`, which is bit for bit the body's pose still, and neither
  // this transform nor an ancestor has moved since (its version is still `poseVersion`).
  bool poseInTransform = false;
  uint64_t poseVersion = 0;
  btTransform writtenPose = btTransform::getIdentity();
  bool kept = false;       // the display kept the values below, not put back yet
  bool keptExact = false;  // ... and they are what the physics pose gives
  Vector3 keptPosition{0.0f};
  Quaternion keptRotation{1, 0, 0, 0};
  bool restoredExact = false;  // put back from the kept values in the pass under way
  // Velocities at the start of the step: relative velocities of new contacts are pre-impact.
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCenter{0, 0, 0};
  btVector3 VelocityAt(const btVector3& p) const { return preLinear + preAngular.cross(p - preCenter); }
};

struct JointRecord {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  bool dirty = true;
  bool orphaned = false;  // its connected body was destroyed: hold nothing rather than pin to the world
};

}  // namespace engine::physics
