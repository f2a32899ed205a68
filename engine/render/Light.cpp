/*
 * Registers lights with RenderWorld while they are enabled; Main picks the front of that list, and
 * Direction follows the object's transform.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

Vector3 Light::Direction() const { return transform()->Forward(); }

Light* Light::Main() {
  auto& lights = RenderWorld::Lights();
  return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { RenderWorld::Add(this); }
void Light::OnDisable() { RenderWorld::Remove(this); }

}  // namespace engine
