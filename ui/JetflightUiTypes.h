#pragma once
// Registration of the game's UI component types with the template system.

namespace engine {
class ComponentRegistry;
}

void RegisterJetflightUiTypes(engine::ComponentRegistry& registry);
