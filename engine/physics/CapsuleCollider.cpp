/*
 * Turns a radius, a height and an axis into a Bullet capsule. Setters store raw values and request
 * a rebuild; bad values are corrected only in CreateShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
  int axis = direction_;
  if (axis < 0 || axis > 2) {
    Log::Warning("CapsuleCollider on \"{}\": direction {} is not 0, 1 or 2; using 1 (y)", name(), direction_);
    axis = 1;
  }
  Vector3 s = glm::abs(scale);
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = std::max(std::abs(radius_) * across, 1e-4f);
  // Bullet takes the distance between the cap centres: height 2 and radius 0.5 at scale 1 leave 1.
  // A height shorter than both caps gives 0, a sphere.
  float cylinder = std::max(std::abs(height_) * s[axis] - 2 * r, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
