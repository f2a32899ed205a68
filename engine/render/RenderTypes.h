#pragma once
// Registers the render components for templates (MeshRenderer, Camera, Light, ParticleSystem) and
// the asset loaders of the render module (materials, meshes, textures, pipeline assets).

namespace engine {

class ComponentRegistry;
void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace engine
