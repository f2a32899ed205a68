#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownMaterial_ = false;
}

Material* MeshRenderer::GetMaterial() {
  if (!ownMaterial_) {
    auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    copy->SetName((material_ ? material_->Name() : std::string("Default")) + " (Instance)");
    material_ = std::move(copy);
    ownMaterial_ = true;
  }
  return material_.get();
}

Bounds MeshRenderer::WorldBounds() const {
  if (!mesh_) return {};
  return mesh_->GetBounds().Transformed(transform()->LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() { RenderWorld::Add(this); }
void MeshRenderer::OnDisable() { RenderWorld::Remove(this); }

}  // namespace engine
