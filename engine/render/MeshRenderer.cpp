/*
 * Keeps the first material in a field and the others in a list, and registers the renderer with
 * RenderWorld while it is enabled. Setting the first material clears the mark of an own copy, so
 * the next GetMaterial copies again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <iterator>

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

std::vector<std::shared_ptr<Material>> MeshRenderer::SharedMaterials() const {
  std::vector<std::shared_ptr<Material>> all;
  if (!material_ && subMeshMaterials_.empty()) return all;
  // This may be null when only later sub-meshes have materials; keeping it makes positions match
  // sub-mesh numbers.
  all.push_back(material_);
  all.insert(all.end(), subMeshMaterials_.begin(), subMeshMaterials_.end());
  return all;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  if (materials.empty()) {
    SetSharedMaterial(nullptr);
    subMeshMaterials_.clear();
    return;
  }
  SetSharedMaterial(std::move(materials.front()));
  subMeshMaterials_.assign(std::make_move_iterator(materials.begin() + 1), std::make_move_iterator(materials.end()));
}

Material* MeshRenderer::MaterialForSubMesh(int index) const {
  if (index <= 0 || subMeshMaterials_.empty()) return material_.get();
  // With two entries in the list, index 1 reads entry 0 and index 2 entry 1; index 5 is capped to
  // 2 and reads entry 1 as well.
  return subMeshMaterials_[std::min(static_cast<size_t>(index), subMeshMaterials_.size()) - 1].get();
}

Bounds MeshRenderer::WorldBounds() const {
  if (!mesh_) return {};
  return mesh_->GetBounds().Transformed(transform()->LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() { RenderWorld::Add(this); }
void MeshRenderer::OnDisable() { RenderWorld::Remove(this); }

}  // namespace engine
