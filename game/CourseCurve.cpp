#include "game/CourseCurve.h"

#include <limits>

using engine::Vector3;

CourseCurve::Hermite CourseCurve::Segment(int i) const {
  int n = SegmentCount();
  auto at = [&](int k) { return points_[static_cast<size_t>(((k % n) + n) % n)]; };
  Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  Vector3 m1 = (p2 - p0) * 0.5f;
  Vector3 m2 = (p3 - p1) * 0.5f;
  Vector3 a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
  Vector3 b = p2 - a - m1 - p1;
  return {a, b, m1, p1};
}

Vector3 CourseCurve::Point(int segment, float t) const {
  if (points_.empty()) return Vector3(0.0f);
  Hermite h = Segment(segment);
  return h.a * (t * t * t) + h.b * (t * t) + h.m1 * t + h.p1;
}

Vector3 CourseCurve::Tangent(int segment, float t) const {
  if (points_.empty()) return Vector3(0.0f);
  Hermite h = Segment(segment);
  return 3.0f * h.a * (t * t) + 2.0f * h.b * t + h.m1;
}

bool CourseCurve::TryFindNearestCourse(const Vector3& position, int& index, float& t) const {
  index = 0;
  t = 0;
  if (points_.empty()) return false;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < SegmentCount(); ++i) {
    Hermite h = Segment(i);
    for (int j = 0; j < kSamplesPerSegment; ++j) {
      float s = static_cast<float>(j) / (kSamplesPerSegment - 1);
      Vector3 p = h.a * (s * s * s) + h.b * (s * s) + h.m1 * s + h.p1;
      float d = engine::Distance(position, p);
      if (d < best) {
        best = d;
        index = i;
        t = s;
      }
    }
  }
  return true;
}

Vector3 CourseCurve::ForwardHint(const Vector3& position) const {
  if (points_.size() < 2) return engine::kForward;
  int index;
  float t;
  if (!TryFindNearestCourse(position, index, t)) return engine::kForward;
  return engine::Normalize(Tangent(index, t));
}
