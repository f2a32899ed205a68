#pragma once
// Registers the analytics module's component types (for templates) and this build's key class.

namespace engine {
class ComponentRegistry;
}

namespace Dovra::HyperCasual {

void RegisterAnalyticsTypes(engine::ComponentRegistry& registry);

}  // namespace Dovra::HyperCasual
