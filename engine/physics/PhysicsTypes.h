#pragma once
// Registers the physics components with the registry under their plain names.

namespace engine {

class ComponentRegistry;
void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace engine
