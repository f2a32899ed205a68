/*
 * Implements the vector, quaternion and transform helpers on top of glm types. Degenerate input is
 * mostly caught by small thresholds and answered with a zero vector, the identity or an input
 * value instead of a division by nearly zero. Most rotation builders end in AngleAxis or
 * NormalizeQ, and both rotation interpolators go through SlerpUnclamped. Public angles are in
 * degrees and are converted next to the trigonometric calls.
 */
#include "engine/core/Math.h"

namespace engine {

Color Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Vector3 Normalize(const Vector3& v) {
  float m = Magnitude(v);
  return m > math::kNormalizeEpsilon ? v / m : Vector3(0.0f);
}

Vector2 Normalize(const Vector2& v) {
  float m = std::sqrt(v.x * v.x + v.y * v.y);
  return m > math::kNormalizeEpsilon ? v / m : Vector2(0.0f);
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * math::Clamp01(t); }

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = math::Clamp01(t);
  const float la = Magnitude(a), lb = Magnitude(b);
  const float length = la + (lb - la) * t;
  // A near-zero vector has no direction to turn from. With a zero, b of length 4 and t = 0.25, the
  // result has length 1 along b.
  if (la < 1e-6f || lb < 1e-6f) return Normalize(la < 1e-6f ? b : a) * length;
  const Vector3 da = a / la, db = b / lb;
  // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
  const float c = math::Clamp(Dot(da, db), -1.0f, 1.0f);
  Vector3 axis = Cross(da, db);
  // The cross product's length is the sine of the angle, so it vanishes for both equal and
  // opposite directions; the sign of c tells them apart.
  if (SqrMagnitude(axis) < 1e-12f) {
    if (c > 0) return da * length;
    // Opposite: any axis square to a; the one nearest to world up keeps the turn vertical.
    axis = Cross(da, std::abs(da.y) < 0.99f ? kUp : kRight);
  }
  const float angle = std::acos(c) * t;
  // For a = (2,0,0), b = (0,4,0) and t = 0.5 the turn is 45 degrees and the length 3, giving about
  // (2.12, 2.12, 0).
  return glm::angleAxis(angle, glm::normalize(axis)) * da * length;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float sq = SqrMagnitude(onNormal);
  if (sq < 1e-12f) return Vector3(0.0f);
  // Dividing by the squared length means onNormal need not be unit: v = (3,4,0) on (2,0,0) gives a
  // factor of 6/4 and the result (3,0,0).
  return onNormal * (Dot(v, onNormal) / sq);
}

// A near-zero normal projects to zero, so v comes back unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
  return v;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float dist = Magnitude(d);
  // Returning target exactly avoids overshoot. The zero test still matters for a negative
  // maxDelta, where it prevents 0/0 below.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  float c = math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * math::kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  // From kRight to kUp about kForward the cross product is kForward, so the result is +90;
  // swapping the two gives -90. An axis square to the cross product leaves the angle positive.
  float s = Dot(axis, Cross(from, to));
  return s < 0 ? -a : a;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalize(axis);
  if (n == Vector3(0.0f)) return Identity();
  float half = degrees * math::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return Quaternion(std::cos(half), n.x * s, n.y * s, n.z * s);
}

void ToAngleAxis(const Quaternion& qIn, float& degrees, Vector3& axis) {
  Quaternion q = NormalizeQ(qIn);
  // q and -q are the same rotation; a non-negative w keeps the angle within 0 to 180. A turn of
  // 270 about y comes back as 90 about -y.
  if (q.w < 0) q = -q;
  // This is the sine of half the angle, which is also the length of the (x, y, z) part.
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  degrees = 2.0f * std::acos(math::Clamp(q.w, -1.0f, 1.0f)) * math::kRad2Deg;
  if (s < 1e-6f) {
    axis = kRight;
    if (degrees < 1e-3f) degrees = 0;
    return;
  }
  axis = Vector3(q.x, q.y, q.z) / s;
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 EulerAngles(const Quaternion& q) {
  // R = Ry(b) * Rx(a) * Rz(c); element (row i, column j) is m[j][i] in glm's column-major layout.
  glm::mat3 m = glm::mat3_cast(NormalizeQ(q));
  auto R = [&](int i, int j) { return m[j][i]; };
  // R(1, 2) is -sin(a), so asin limits x to -90..90 before wrapping. Euler(100, 0, 0) therefore
  // reads back as about (80, 180, 180), the same rotation.
  float sa = math::Clamp(-R(1, 2), -1.0f, 1.0f);
  float a = std::asin(sa);
  float b, c;
  // Near the poles cos(a) is almost zero and both atan2 calls would work on rounding noise.
  if (std::fabs(sa) < 0.99999f) {
    b = std::atan2(R(0, 2), R(2, 2));
    c = std::atan2(R(1, 0), R(1, 1));
  } else {  // looking straight up or down: put the whole turn on y
    b = std::atan2(-R(2, 0), R(0, 0));
    c = 0;
  }
  auto wrap = [](float rad) {
    float d = math::Repeat(rad * math::kRad2Deg, 360.0f);
    // Repeat can return 360 itself when a tiny negative angle is rounded, so that case becomes 0.
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(a), wrap(b), wrap(c)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalize(forward);
  if (f == Vector3(0.0f)) return Identity();
  Vector3 r = Normalize(Cross(up, f));
  if (r == Vector3(0.0f)) {
    // up is parallel to forward: rotate from z to forward along the shortest arc
    return FromToRotation(kForward, f);
  }
  // f and r are unit length and at right angles, so u needs no normalising.
  Vector3 u = Cross(f, r);
  glm::mat3 m(r, u, f);  // columns: the images of x, y and z
  return NormalizeQ(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Normalize(from), b = Normalize(to);
  if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
  float d = math::Clamp(Dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return Identity();
  // For opposite directions Cross(a, b) vanishes, so a half turn about some axis square to a is
  // used; kUp steps in when a lies along x.
  if (d < -0.999999f) {
    Vector3 axis = Cross(kRight, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(kUp, a);
    return AngleAxis(180.0f, axis);
  }
  return AngleAxis(std::acos(d) * math::kRad2Deg, Cross(a, b));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float c = Dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter arc.
  if (c < 0) {
    b = -b;
    c = -c;
  }
  // For nearly equal rotations sin(theta) approaches zero, so a normalised linear blend replaces
  // the division below.
  if (c > 0.9995f) return NormalizeQ(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                                a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
  float theta = std::acos(c);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return NormalizeQ(Quaternion(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Quaternion NormalizeQ(const Quaternion& q) {
  float m = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (m < 1e-12f) return Identity();
  return Quaternion(q.w / m, q.x / m, q.y / m, q.z / m);
}

float Dot(const Quaternion& a, const Quaternion& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(Dot(NormalizeQ(a), NormalizeQ(b))), 1.0f);
  // Snapping tiny angles to exactly 0 is what makes the equality test in RotateTowards work.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * math::kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  glm::mat4 m = glm::mat4_cast(r);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
  // acts before rotation.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(t, 1.0f);
  return m;
}

}  // namespace engine
