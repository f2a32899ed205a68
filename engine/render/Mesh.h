#pragma once
// Triangle meshes: positions, normals, optional vertex colours, indices. The indices may be split
// into sub-meshes, consecutive ranges that a renderer draws each with its own material (a broken
// object's pieces keep their surface in the first and show the cut faces in the last); a mesh
// set from one index list has one sub-mesh. A mesh is shared through
// std::shared_ptr by every renderer that shows it (and by a convex collider built from its
// vertices); changing its data bumps its version so the GPU copy is refreshed before the next draw.
//
// Procedural shapes (MeshFactory.h) are named "builtin:Box" ... in templates; other meshes are
// ".mesh.json" files under the resource root (docs/rendering.md).

#include "engine/assets/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
  Vector3 position{0.0f};
  Vector3 normal{0, 1, 0};
  Color color{1, 1, 1, 1};  // multiplied with the material colour; white when a mesh has none
  Vector2 uv{0.0f};         // main texture coordinates, (0, 0) at the image's bottom left
};

class Mesh final : public Asset {
 public:
  Mesh();
  std::string TypeName() const override { return "Mesh"; }

  // A range of the index list drawn with one material.
  struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    bool operator==(const SubMesh&) const = default;
  };

  // Replaces the data. Triangles index into `vertices`; indices out of range or a count that is
  // not a multiple of three are refused (logged, mesh left unchanged) and false returned.
  bool SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  // The same with one index list per sub-mesh, in order (an empty list is an empty sub-mesh).
  bool SetData(std::vector<Vertex> vertices, const std::vector<std::vector<uint32_t>>& subMeshIndices);
  // Normals from the triangles (area-weighted), for meshes made from positions only.
  void RecalculateNormals();

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  // Positions only, as a convex collider takes them.
  std::vector<Vector3> Positions() const;
  // Every sub-mesh's indices, one after the other.
  const std::vector<uint32_t>& Indices() const { return indices_; }
  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // The range of sub-mesh `index` (0 <= index < SubMeshCount()).
  const SubMesh& GetSubMesh(int index) const { return subMeshes_[static_cast<size_t>(index)]; }
  // A copy of sub-mesh `index`'s indices; empty for an index out of range.
  std::vector<uint32_t> SubMeshIndices(int index) const;
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  const Bounds& GetBounds() const { return bounds_; }

  // Name for logs and for the "builtin:" paths of procedural meshes.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Unique per mesh for the life of the process, and a counter of data changes: the renderer
  // keys its GPU buffers on them, so a mesh never has to know about GL.
  uint64_t Id() const { return id_; }
  uint64_t DataVersion() const { return version_; }

  // Reads the ".mesh.json" format: {"vertices": [x,y,z, ...], "normals": [...], "colors": [r,g,b,a, ...],
  // "uv": [u,v, ...], "indices": [...]}; null and `error` set when malformed.
  static std::shared_ptr<Mesh> FromJson(const std::string& text, std::string& error);
  // Registers the ".mesh.json" loader with Assets.
  static void RegisterLoader();

 private:
  void RecomputeBounds();
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_{SubMesh{}};
  Bounds bounds_;
  std::string name_;
  uint64_t id_;
  uint64_t version_ = 0;
};

// Template fields of mesh type read "builtin:Box" (a shared procedural shape, MeshFactory.h) or a
// resource path of a ".mesh.json" file.
bool ReadValue(const json::Json& j, std::shared_ptr<Mesh>& mesh, json::ReadContext& c);
void WriteValue(json::Json& j, const std::shared_ptr<Mesh>& mesh);

}  // namespace engine
