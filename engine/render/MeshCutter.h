#pragma once
// Cuts a closed triangle mesh in two by a plane and closes each half along the cut with a cap, so
// both halves are closed again and can be cut further (a breakable object shatters by repeated
// cuts). The input mesh is only read: the halves are new meshes, so cutting a shared built-in
// shape never changes what other renderers draw.
//
// How: each triangle goes to the side its corners lie on; one that straddles the plane is clipped
// into a part on each side, with the new corners on its edges interpolated (position, normal,
// colour, uv). The cut's outline is gathered from those edges (and from edges lying in the
// plane between a triangle on each side), its points welded within the tolerance below (the
// seams of round shapes repeat points that differ in the last bits), chained into loops,
// projected onto the plane and
// triangulated by ear clipping; a loop inside another is a hole and is bridged into it (cutting a
// ring gives a ring-shaped cap). Cap corners face out of their half, have a white colour and uv in
// metres along the plane. Corners closer to the plane than a millionth of the mesh's size count
// as lying in it, so a cut through corners or along faces leaves no slivers.
//
// Limits: a mesh that is not closed gets caps only where its outline closes; an open outline is
// left without a cap.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// The points p with Dot(normal, p) == distance; `normal` has unit length.
struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;

  float SignedDistance(const Vector3& p) const { return Dot(normal, p) - distance; }
  static Plane Through(const Vector3& unitNormal, const Vector3& point) { return {unitNormal, Dot(unitNormal, point)}; }
};

class MeshCutter {
 public:
  struct Halves {
    std::shared_ptr<Mesh> left;   // behind the plane (negative side); null when nothing of the mesh lies there
    std::shared_ptr<Mesh> right;  // in front of it; null likewise
  };

  // The two halves of `mesh`, each with max(the mesh's sub-mesh count, capSubMesh + 1) sub-meshes;
  // the caps go into sub-mesh `capSubMesh` (a negative value: one past the mesh's last).
  static Halves Cut(const Mesh& mesh, const Plane& plane, int capSubMesh);
};

// The volume a closed mesh encloses, positive when its triangles face outwards (as the engine's
// meshes do), negative when they face in.
float EnclosedVolume(const Mesh& mesh);

}  // namespace engine
