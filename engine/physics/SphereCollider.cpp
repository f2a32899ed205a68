/*
 * Builds a Bullet sphere from radius times the largest absolute scale axis, at least 1e-4: 0.5 at
 * scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  Vector3 s = glm::abs(scale);
  float r = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-4f);
  return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
