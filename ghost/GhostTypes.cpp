/*
 * Registers the jetpack ghost under the name its templates use.
 */
#include "ghost/GhostTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "ghost/GhostPlayerJetpack.h"

void RegisterGhostTypes(engine::ComponentRegistry& registry) { registry.Add<GhostPlayerJetpack>("GhostPlayerJetpack"); }
