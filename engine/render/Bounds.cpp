#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  // Arvo's method: the new extents are the absolute linear part applied to the old ones.
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e{0.0f};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}

}  // namespace engine
