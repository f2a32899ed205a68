/*
 * Forwards the static calls to one shared world pointer, set through SetWorld and not owned here.
 * While it is null, steps and layer changes do nothing, and queries report false or an empty list.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* gWorld = nullptr;
}

PhysicsWorld* Physics::World() { return gWorld; }
void Physics::SetWorld(PhysicsWorld* world) { gWorld = world; }

void Physics::Simulate(float step) {
  if (gWorld) gWorld->Simulate(step);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      QueryTriggers triggers) {
  // Without a world the && stops early, so `hit` keeps whatever the caller had in it.
  return gWorld && gWorld->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, unsigned layerMask, QueryTriggers triggers) {
  return gWorld ? gWorld->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (gWorld) gWorld->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return gWorld && gWorld->GetIgnoreLayerCollision(a, b); }

}  // namespace engine
