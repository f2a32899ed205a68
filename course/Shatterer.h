#pragma once
// Breaks an object's mesh into loose physical pieces: it cuts the mesh again and again by random
// planes (engine::MeshCutter), finer near the point of impact, until the pieces are small enough
// or their number reaches a limit, and makes each piece a scene object named "Shattered Mesh"
// with its own renderer, collider and rigid body. No state of its own.
//
// The split loop (ShatterMesh) keeps a queue of meshes still to look at, starting with a copy of
// the whole mesh. A mesh near the impact may stay as large as minSize, one influenceDistance or
// more away as large as maxSize (growing with the square of the distance in between); a larger
// one is cut while there are fewer pieces than maxCount. So the pieces number at most maxCount.
//
// Decisions where the rules leave faults:
// - Every piece is a new mesh, never the target's own: a built-in shape is shared by every object
//   drawn with it, and a one-piece shatter still needs its own mesh with the cut-face sub-mesh.
// - No mesh is ever dropped: a cut that leaves one side empty (the plane missed) puts the mesh
//   back to be cut again, and after kMaxMisses such cuts it stays a piece as it is; a cut that
//   leaves both sides empty keeps the mesh too. The loop also stops after kMaxCutsPerPiece cuts
//   per allowed piece, so a mesh that cannot be cut (flat, or with no volume) never loops forever.
// - Pieces take the target's layer, tag and shadow settings, so a piece behaves like the object
//   it came from (a shield's pieces stay on the shield's layer).

#include "engine/core/Math.h"

#include <deque>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace engine

class Shatterer {
 public:
  static constexpr int kMaxMisses = 3;
  static constexpr int kMaxCutsPerPiece = 4;

  // A mesh still to look at, with the number of cuts that missed it so far.
  struct Pending {
    std::shared_ptr<engine::Mesh> mesh;
    int misses = 0;
  };

  // Creates the pieces of `target`'s mesh under `parent` (keeping the target's local scale, world
  // position and rotation), each drawn with copies of the target's materials followed by
  // `capMaterial` for the cut faces, with a convex collider of its vertices (`useMeshCollider`) or
  // a box of 0.3 times its bounds, and a rigid body of `mass`. Destroys the target's object (at
  // the end of the frame; it is deactivated at once so it is neither drawn nor touched again).
  // Returns the pieces' renderers; empty, with the target left alone, when it has no mesh.
  static std::vector<engine::MeshRenderer*> Shatter(engine::MeshRenderer* target, engine::Transform* parent,
                                                     const std::shared_ptr<engine::Material>& capMaterial,
                                                     const engine::Vector3& influencePointInLocalSpace,
                                                     float influenceDistance, float maxSize, float minSize,
                                                     int maxCount, float mass, bool useMeshCollider);

  // The split loop on a mesh seen at `scale`; the cut faces go into sub-mesh cutFaceSubMeshIndex.
  static std::vector<std::shared_ptr<engine::Mesh>> ShatterMesh(const engine::Mesh& target, const engine::Vector3& scale,
                                                                 int cutFaceSubMeshIndex,
                                                                 const engine::Vector3& influencePointInLocalSpace,
                                                                 float influenceDistance, float maxSize, float minSize,
                                                                 int maxCount);

  // One random cut of `mesh`: the plane's normal lies within 40 degrees of the mesh's longest
  // scaled dimension and it passes near the centre of its bounds. Either side may come back null.
  static void RandomSplitMesh(const engine::Mesh& mesh, const engine::Vector3& scale, int cutFaceSubMeshIndex,
                              std::shared_ptr<engine::Mesh>& left, std::shared_ptr<engine::Mesh>& right);

  // Takes the next mesh from the front of the queue; false when it is empty.
  static bool TryDequeue(std::deque<Pending>& queue, Pending& out);

  // A copy of `mesh` with at least `subMeshCount` sub-meshes (the extra ones empty).
  static std::shared_ptr<engine::Mesh> CopyWithSubMeshes(const engine::Mesh& mesh, int subMeshCount);
};
