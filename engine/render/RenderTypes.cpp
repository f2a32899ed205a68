/*
 * Enters the render components in the given registry under fixed names, then has each asset class
 * register its own loader.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderTypes(ComponentRegistry& registry) {
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<Camera>("Camera");
  registry.Add<Light>("Light");
  registry.Add<ParticleSystem>("ParticleSystem");
  // The loader calls are static and take no registry, so they run again whenever another registry
  // is filled.
  Material::RegisterLoader();
  Mesh::RegisterLoader();
  Texture::RegisterLoaders();
  RenderPipelineAsset::RegisterLoader();
}

}  // namespace engine
