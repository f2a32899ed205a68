#pragma once
// Internals of PhysicsWorld shared by its source files (world upkeep, contacts, queries).

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsDispatcher.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Component;

namespace physics {

// Which pairs reach the narrow phase: the layer matrix, and only pairs where something moves
// (two static or kinematic solids never report anything).
struct PairFilter final : btOverlapFilterCallback {
  const std::array<unsigned, 32>* ignore = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Motion class kept in btCollisionObject::getUserIndex3() for the pair filter.
enum MotionClass : int { kStatic = 0, kKinematic = 1, kDynamic = 2, kTriggerBit = 4 };

struct ContactPair {
  ColliderRecord* a = nullptr;  // lower id first
  ColliderRecord* b = nullptr;
  bool trigger = false;
  uint64_t Key() const { return (a->id << 32) ^ b->id; }
  bool operator<(const ContactPair& o) const { return a->id != o.a->id ? a->id < o.a->id : b->id < o.b->id; }
  bool operator==(const ContactPair& o) const { return a == o.a && b == o.b; }
};

struct ManifoldRef {
  ContactPair pair;
  const btPersistentManifold* manifold = nullptr;
  bool aIsBody0 = true;
};

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld* owner);
  ~Impl();

  PhysicsWorld* owner;
  btDefaultCollisionConfiguration config;
  physics::PhysicsDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;
  std::array<unsigned, 32> ignore{};  // bit b of ignore[a]: layers a and b do not meet

  std::vector<std::unique_ptr<physics::BodyRecord>> bodies;
  std::vector<std::unique_ptr<physics::ColliderRecord>> colliders;
  std::vector<std::unique_ptr<physics::JointRecord>> joints;
  std::vector<physics::BodyRecord*> writeOrder;  // parents before children
  uint64_t nextId = 1;
  bool attachDirty = true;
  bool orderDirty = true;
  bool aboveDirty = true;  // BodyRecord::bodiesAbove must be found again
  bool anyDead = false;
  bool stepping = false;
  float lastStep = 0.02f;
  double stepSeconds = 0;

  // Contacts.
  std::vector<physics::ContactPair> previous, current;
  std::vector<physics::ManifoldRef> manifolds;
  std::vector<physics::ContactPair> started;  // seen by the contact-start callback this step
  struct OrphanExit {
    physics::ColliderRecord* live;
    bool trigger;
  };
  std::vector<OrphanExit> orphanExits;
  Collision scratch;
  std::vector<Ref<Component>> receivers;

  // World upkeep (PhysicsWorld.cpp).
  void ApplyPending();
  void ResolveAttachments();
  void BuildColliderShape(physics::ColliderRecord& c);
  void SetupStandalone(physics::ColliderRecord& c);
  void RemoveStandalone(physics::ColliderRecord& c);
  void RebuildBody(physics::BodyRecord& b);
  void DetachJoints(const physics::BodyRecord* b);
  void BuildJoint(physics::JointRecord& j);
  void RemoveConstraint(physics::JointRecord& j);
  void PushTransforms();
  void PullTransforms();
  // Interpolation (PhysicsInterpolation.cpp).
  void KeepPreviousPoses();
  void FindBodiesAbove();
  void ShowPoses(float fraction);
  void CheckBrokenJoints();
  void PreTick(float dt);
  void PostTick();
  void DetachAll();

  // Contacts (ContactDispatch.cpp).
  static physics::ColliderRecord* ColliderFor(const btCollisionObject* o, int index);
  void OnContactStarted(const btPersistentManifold* m);
  void CollectContacts();
  void DeliverContacts();
  void DropPairsOfDead();
  void Deliver(physics::ColliderRecord* self, physics::ColliderRecord* other, bool trigger, int phase,
               const physics::ManifoldRef* refs, size_t refCount);
};

// Poses of components in world space, shared by the upkeep and the queries.
namespace physics {
btTransform ColliderPose(const Collider& c);
btTransform ObjectPose(const Transform& t);
}  // namespace physics

}  // namespace engine
