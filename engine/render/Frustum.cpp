/*
 * Culls against six inward planes taken from a view-projection matrix. Dividing each plane by the
 * length of its normal makes its d a distance in world units; a box is rejected once a single
 * plane has it wholly outside.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Gribb-Hartmann: each plane is the last row plus or minus another row.
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (auto& p : f.planes) {
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 0) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const auto& p : planes) {
    Vector3 n(p);
    // The box's half-size along the normal: its innermost corner lies r further in than the
    // centre.
    float r = std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
    if (Dot(n, box.center) + p.w < -r) return false;
  }
  return true;
}

bool Frustum::Contains(const Vector3& point) const {
  for (const auto& p : planes)
    if (Dot(Vector3(p), point) + p.w < 0) return false;
  return true;
}

}  // namespace engine
