#pragma once
// The six planes of a view volume, for culling what a camera (or a shadow cascade) cannot see.

#include "engine/core/Math.h"
#include "engine/core/Bounds.h"

#include <array>

namespace engine {

struct Frustum {
  // Planes as (normal, d) with normal pointing inwards: inside when dot(n, p) + d >= 0.
  std::array<Vector4, 6> planes{};

  // From a GL view-projection matrix (clip space -w..w on every axis).
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  // False only when the box is certainly outside (boxes near corners may pass: cheap and safe).
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vector3& point) const;
};

}  // namespace engine
