#pragma once
// Draws a mesh with a material at its object's transform. In templates:
//   {"type": "MeshRenderer", "fields": {"mesh": "builtin:Box", "material": "Materials/Coin"}}
// (see docs/rendering.md for mesh names and the inline material form).
//
// A mesh with several sub-meshes draws sub-mesh i with material i: the first is `material`, the
// others `subMeshMaterials` in order; a sub-mesh beyond the list takes the last one given.
//
// Material sharing: SharedMaterial() is the material as given, possibly drawn by many renderers.
// GetMaterial() first replaces it with this renderer's own copy (once), so changes through it
// touch only this renderer; renderers with their own copies no longer batch with the others.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer final : public Component {
 public:
  std::string TypeName() const override { return "MeshRenderer"; }

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  // Replaces what is drawn (a broken object's pieces get their own meshes).
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material, copied from the shared one on first use (a default lit
  // material when it has none).
  Material* GetMaterial();
  bool HasOwnMaterial() const { return ownMaterial_; }

  // Every material, the first one first (empty when there is none).
  std::vector<std::shared_ptr<Material>> SharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The material sub-mesh `index` is drawn with; null when the renderer has none.
  Material* MaterialForSubMesh(int index) const;

  // World-space box of the mesh at the current transform; empty when there is no mesh.
  Bounds WorldBounds() const;

  bool castShadows = true;
  bool receiveShadows = true;

  template <class V>
  void Reflect(V& v) {
    v("mesh", mesh_);
    v("material", material_);
    v("subMeshMaterials", subMeshMaterials_);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  std::vector<std::shared_ptr<Material>> subMeshMaterials_;
  bool ownMaterial_ = false;
};

}  // namespace engine
