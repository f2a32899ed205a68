#pragma once
// Shared physics types and the static entry points game code uses (Physics::Simulate, queries).
//
// The game owns the fixed step: the world never steps by itself, and `Physics::Simulate(dt)` runs
// exactly one solver tick of dt seconds. Contacts are delivered to components from inside it.

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

enum class ForceMode {
  Force,           // newtons, applied over the step
  Acceleration,    // m/s^2 over the step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s at once, whatever the mass
};

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };


struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // points from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // negative while penetrating
};

// What one side of a contact learns about the other. `collider` is null in the exit that follows
// the other collider's removal (destroyed or disabled), so counters of "things touching" stay right.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;
  // Velocity of the other side relative to this one at the first contact point. On enter it is
  // taken before the solver resolves the impact, so mass * |relativeVelocity|^2 measures the hit.
  Vector3 relativeVelocity{0.0f};
  // Total impulse the solver applied at the contact this step (N*s), along the normal.
  Vector3 impulse{0.0f};
};

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
};

// Trigger colliders are left out of queries unless asked for: rays usually look for solid ground.
enum class QueryTriggers { Ignore, Collide };

inline constexpr unsigned kAllLayers = 0xffffffffu;

class Physics {
 public:
  // The world of the running scene; set by the host (or a test) that owns it. Components join the
  // world that is set when they are enabled; without one they stay out of physics until re-enabled.
  static PhysicsWorld* World();
  static void SetWorld(PhysicsWorld* world);

  // One physics step of `step` seconds on World(); no-op without a world.
  static void Simulate(float step);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e30f,
                      unsigned layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, unsigned layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
