#pragma once

namespace engine {
class ComponentRegistry;
}

// Lets templates create the course objects.
void RegisterCourseTypes(engine::ComponentRegistry& registry);
