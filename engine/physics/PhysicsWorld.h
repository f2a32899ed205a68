#pragma once
// One simulated world per scene, owned by the host (or a test) and published with
// Physics::SetWorld. Components register with Physics::World() when enabled.
//
// Changes to the world (bodies, colliders, joints added, removed or rebuilt) are queued and applied
// at the start of the next Simulate, so that contact callbacks may create and destroy objects
// freely. Each Simulate: apply queued changes, push moved transforms to their bodies, one Bullet
// tick, write body poses back to transforms, deliver contacts.
//
// Contacts are reported per collider pair, to the active and enabled components of each
// collider's object and of its body's object (when that is another object): enter on the first
// step two colliders touch, stay on every later step they still do, exit on the first step they
// do not. Pairs that touch and part within one step (Bullet's contact-start callback sees them)
// get enter and exit together. Only pairs where something moves report: static and kinematic
// solids never meet each other, while triggers meet anything that moves, kinematic or not.

#include "engine/physics/Physics.h"

#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Simulate(float step);

  // Display of interpolated bodies (see Rigidbody): after a frame's steps, their transforms get
  // the pose `fraction` (0..1) of the way from the pose before the last step to the pose after
  // it; RestorePhysicsPoses puts the physics poses back before the next steps. A transform that
  // game code moved since the physics wrote it is left alone (the move is a teleport).
  void ShowInterpolatedPoses(float fraction);
  void RestorePhysicsPoses() { ShowInterpolatedPoses(1); }

  Vector3 Gravity() const;
  void SetGravity(const Vector3& g);
  int SolverIterations() const;
  void SetSolverIterations(int n);
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e30f,
               unsigned layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, unsigned layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

  // Objects and constraints inside Bullet now (after the last applied changes).
  // Seconds spent in Bullet's own step (its collision detection, solver and integration) since
  // the world was made; the rest of Simulate is this wrapper's.
  double StepSeconds() const;
  int CollisionObjectCount() const;
  int ConstraintCount() const;
  btDiscreteDynamicsWorld& Bullet();

  // ---- used by the components ----
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Joint* joint);
  void Remove(Joint* joint);
  void MarkDirty(Rigidbody* body);
  void MarkDirty(Collider* collider);
  void MarkDirty(Joint* joint);
  void HierarchyChanged();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
