#pragma once
// An axis-aligned box: a mesh's extent in its own space, a renderer's or a collider's in the
// world. One type for both, so code that breaks a rendered object into physical pieces sees one
// Bounds.

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half the size on each axis

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  // The world box around this box after a full transform (rotation and scale included).
  Bounds Transformed(const Matrix4x4& m) const;
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& o) const;
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
