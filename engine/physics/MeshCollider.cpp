/*
 * Stores hull points and margin, reports each edit through ShapeChanged, and builds the Bullet
 * shape from them on request.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void MeshCollider::SetConvexVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  ShapeChanged();
}

void MeshCollider::SetMargin(float m) {
  margin_ = m;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
  if (vertices_.size() < 4) {
    Log::Warning("MeshCollider on \"{}\" has {} vertices; a convex hull needs at least 4, using a 5 cm sphere",
                 name(), vertices_.size());
    return std::make_unique<btSphereShape>(0.05f);
  }
  auto hull = std::make_unique<btConvexHullShape>();
  // False skips the bounding-box update per point; recalcLocalAabb below does it once for the
  // whole hull.
  for (const Vector3& v : vertices_) hull->addPoint(physics::ToBt(v * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  // Negative margins are raised to zero: -0.01 becomes 0.
  hull->setMargin(std::max(margin_, 0.0f));
  return hull;
}

}  // namespace engine
