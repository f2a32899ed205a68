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
  for (const Vector3& v : vertices_) hull->addPoint(physics::ToBt(Checked(v, Vector3(0.0f), "a vertex") * scale), false);
  // The margin first: the cached bounding box is computed with the margin of the moment.
  hull->setMargin(std::max(Checked(margin_, 0.01f, "margin"), 0.0f));
  hull->optimizeConvexHull();
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace engine
