#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// `height` is the full length including both caps (at least 2 * radius); `direction` is the axis
// it lies along: 0 = x, 1 = y, 2 = z. The radius scales with the larger of the two other axes.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
