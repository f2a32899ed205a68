#pragma once
// Registers the player's components under their class names, so that player templates can
// create them.

namespace engine {
class ComponentRegistry;
}

void RegisterPlayerTypes(engine::ComponentRegistry& registry);
