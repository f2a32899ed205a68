/*
 * Ties concrete physics component classes to string keys in the caller's registry, with each key
 * spelled exactly like its class; the shared bases Collider and Joint get no entry here, and a new
 * collider or joint type needs its own line.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneJson.h"

namespace engine {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
  registry.Add<Rigidbody>("Rigidbody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<CharacterJoint>("CharacterJoint");
  registry.Add<HingeJoint>("HingeJoint");
  registry.Add<FixedJoint>("FixedJoint");
}

}  // namespace engine
