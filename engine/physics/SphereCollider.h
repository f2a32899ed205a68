#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest axis of the lossy scale, so it stays a sphere.
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("radius", radius_);
  }
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
