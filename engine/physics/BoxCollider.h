/*
 * Box collider that stores its size unscaled; the lossy scale is applied only when CreateShape
 * builds the Bullet shape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s);
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("size", size_);
  }
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
