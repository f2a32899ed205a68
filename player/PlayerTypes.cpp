/*
 * Ties the names used by player templates to the component classes. A string here must stay as the
 * templates spell it, even when its class is renamed.
 */
#include "player/PlayerTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "player/Man.h"
#include "player/ManControlJetpack.h"
#include "player/ManControlRocket.h"
#include "player/ManPart.h"
#include "player/ManStandup.h"
#include "player/Player.h"
#include "player/PlayerBodyCollision.h"

void RegisterPlayerTypes(engine::ComponentRegistry& registry) {
  registry.Add<Player>("Player");
  registry.Add<Man>("Man");
  registry.Add<ManPart>("ManPart");
  registry.Add<PlayerBodyCollision>("PlayerBodyCollision");
  registry.Add<ManStandup>("ManStandup");
  registry.Add<ManControlJetpack>("ManControlJetpack");
  registry.Add<ManControlRocket>("ManControlRocket");
}
