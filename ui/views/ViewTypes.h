#pragma once
// Registration of the game's view and result-widget component types with the template system.

namespace engine {
class ComponentRegistry;
}

void RegisterViewTypes(engine::ComponentRegistry& registry);
