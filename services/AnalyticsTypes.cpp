/*
 * Ties string names to classes: the components go into the given registry, the key class into
 * AdKeys itself.
 */
#include "services/AnalyticsTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/AdKeysAerovane.h"
#include "services/AdjustWrapper.h"
#include "services/CpiTestKit.h"
#include "services/CpiTestKitLauncher.h"

namespace Dovra::HyperCasual {

void RegisterAnalyticsTypes(engine::ComponentRegistry& registry) {
  registry.Add<AdjustWrapper>("AdjustWrapper");
  registry.Add<CpiTestKit>("CpiTestKit");
  registry.Add<CpiTestKitLauncher>("CpiTestKitLauncher");
  // Passes a factory, not an object; each call makes a new key set owned by the caller.
  AdKeys::RegisterDerived("AdKeysAerovane", [] { return std::make_unique<AdKeysAerovane>(); });
}

}  // namespace Dovra::HyperCasual
