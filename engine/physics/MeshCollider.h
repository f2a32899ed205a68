#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// A convex hull of the given points (object space, before scale). Fewer than four points cannot
// enclose a volume: the collider then stands in as a small sphere and says so in the log.
// `margin` is kept small because the default 4 cm makes small pieces float visibly.
class MeshCollider final : public Collider {
 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetConvexVertices(std::vector<Vector3> vertices);
  float margin() const { return margin_; }
  void SetMargin(float m);
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("vertices", vertices_);
    v("margin", margin_);
  }
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  std::vector<Vector3> vertices_;
  float margin_ = 0.01f;
};

}  // namespace engine
