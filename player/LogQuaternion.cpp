/*
 * Maps a quaternion to a scaled axis vector and reads an angle and axis back from it. The
 * constructor normalises its input and takes theta from w; ToQuaternion goes through ToAngleAxis.
 */
#include "player/LogQuaternion.h"

#include "engine/core/Json.h"

#include <cmath>
#include <limits>

namespace {
// The smallest positive float, so a test against it singles out zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
constexpr float kRadToDeg = 57.29578f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

template <bool ShortWay>
BasicLogQuaternion<ShortWay>::BasicLogQuaternion(const engine::Quaternion& qIn) {
  float x = qIn.x, y = qIn.y, z = qIn.z, w = qIn.w;
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < kEpsilon) {
    x = y = z = 0;
    w = 1;
  } else {
    x /= n;
    y /= n;
    z /= n;
    w /= n;
  }
  // Rounding can leave w just outside [-1, 1], where acos gives NaN.
  float theta = std::acos(std::fmin(1.0f, std::fmax(-1.0f, w)));
  engine::Vector3 axis(0.0f);
  if (theta >= kEpsilon) {
    if constexpr (ShortWay) {
      // For w = -0.5 theta goes from 120 to -60 degrees; the negative sign turns inner against the
      // axis.
      if (theta > kPi / 2) theta -= kPi;
    }
    float m = std::sqrt(x * x + y * y + z * z);
    if (m > 0.00001f) axis = engine::Vector3(x, y, z) / m;
  }
  inner = axis * theta * 0.5f;
}

template <bool ShortWay>
void BasicLogQuaternion<ShortWay>::ToAngleAxis(float& angle, engine::Vector3& axis) const {
  float length = engine::Magnitude(inner);
  float d = length * kRadToDeg;
  angle = 2 * d;
  axis = (d >= kEpsilon && length > 0.00001f) ? inner / length : engine::Vector3(0.0f);
}

template <bool ShortWay>
engine::Quaternion BasicLogQuaternion<ShortWay>::ToQuaternion() const {
  float angle;
  engine::Vector3 axis;
  ToAngleAxis(angle, axis);
  return engine::AngleAxis(angle, axis);
}

template <bool ShortWay>
std::string BasicLogQuaternion<ShortWay>::ToString() const {
  using engine::json::FloatText;
  return "(" + FloatText(inner.x) + ", " + FloatText(inner.y) + ", " + FloatText(inner.z) + ")";
}

// The member bodies are visible only here, so another kind would need its own instantiation.
template class BasicLogQuaternion<true>;
template class BasicLogQuaternion<false>;
