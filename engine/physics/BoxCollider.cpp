#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(physics::ToBt(half));
  // The margin lies inside a box; keep it below the smallest half extent of thin boxes.
  shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return shape;
}

}  // namespace engine
