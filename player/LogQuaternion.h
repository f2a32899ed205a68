#pragma once
// Half of the logarithm of a rotation: inner = axis * theta * 0.5, theta the half-angle acos(w).
//
// The two kinds differ in one step. LogQuaternion takes the short way (theta > pi/2 becomes
// theta - pi), so it describes at most 180 degrees whatever the quaternion's sign.
// LogQuaternionBuggy keeps theta in [0, pi]: for w < 0 it describes the longer way round, so its
// result depends on the sign in which the quaternion comes. Both are in use, with their own tuning.

#include "engine/core/Math.h"

#include <string>

template <bool ShortWay>
class BasicLogQuaternion {
 public:
  BasicLogQuaternion() = default;
  explicit BasicLogQuaternion(const engine::Quaternion& q);

  // angle = twice |inner| in degrees; axis = inner / |inner|, or zero for a tiny inner.
  void ToAngleAxis(float& angle, engine::Vector3& axis) const;
  engine::Quaternion ToQuaternion() const;
  // "(x, y, z)" of inner, each in its shortest round-trip form.
  std::string ToString() const;

  BasicLogQuaternion operator+(const BasicLogQuaternion& o) const { return FromInner(inner + o.inner); }
  BasicLogQuaternion operator-(const BasicLogQuaternion& o) const { return FromInner(inner - o.inner); }
  BasicLogQuaternion operator*(float f) const { return FromInner(inner * f); }
  friend BasicLogQuaternion operator*(float f, const BasicLogQuaternion& l) { return l * f; }
  BasicLogQuaternion operator/(float f) const { return FromInner(inner / f); }
  BasicLogQuaternion& operator+=(const BasicLogQuaternion& o) {
    inner += o.inner;
    return *this;
  }

  static BasicLogQuaternion FromInner(const engine::Vector3& v) {
    BasicLogQuaternion l;
    l.inner = v;
    return l;
  }

  engine::Vector3 inner{0.0f};
};

using LogQuaternion = BasicLogQuaternion<true>;
using LogQuaternionBuggy = BasicLogQuaternion<false>;

extern template class BasicLogQuaternion<true>;
extern template class BasicLogQuaternion<false>;
