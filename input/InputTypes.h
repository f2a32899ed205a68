#pragma once
// Registration of the pointer-tracking component types with the template system.

namespace engine {
class ComponentRegistry;
}

void RegisterJetflightInputTypes(engine::ComponentRegistry& registry);
