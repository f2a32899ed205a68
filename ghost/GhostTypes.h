#pragma once
// Registers the ghost players' component types, so ghost templates can name them.

namespace engine {
class ComponentRegistry;
}

void RegisterGhostTypes(engine::ComponentRegistry& registry);
