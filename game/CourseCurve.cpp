/*
 * Turns a closed ring of control points into cubic segments and finds the sampled point nearest to
 * a position. SetPoints builds the samples and bounding spheres that the searches read, so all
 * three arrays must change together. The pruned search begins with the segment it found last; that
 * guess decides how much is measured, not which sample wins.
 */
#include "game/CourseCurve.h"

#include <algorithm>
#include <limits>

using engine::Vector3;

CourseCurve::Hermite CourseCurve::Segment(int i) const {
  int n = SegmentCount();
  // C++ keeps the sign in %, hence the second wrap: with n = 5, k = -1 gives -1, then 4. An empty
  // curve must not get here, as n would be zero.
  auto at = [&](int k) { return points_[static_cast<size_t>(((k % n) + n) % n)]; };
  Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  Vector3 m1 = (p2 - p0) * 0.5f;
  Vector3 m2 = (p3 - p1) * 0.5f;
  Vector3 a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
  // With this b the cubic reaches p2 at t = 1, where its derivative is m2, the next segment's m1,
  // so position and direction both carry on across the joint.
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

void CourseCurve::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  samples_.clear();
  bounds_.clear();
  lastIndex_ = 0;
  for (int i = 0; i < SegmentCount(); ++i) {
    Hermite h = Segment(i);
    Vector3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (int j = 0; j < kSamplesPerSegment; ++j) {
      const float s = SampleT(j);
      // The very expression the plain search evaluates, so the distances are bit for bit the same.
      const Vector3 p = h.a * (s * s * s) + h.b * (s * s) + h.m1 * s + h.p1;
      samples_.push_back(p);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    Bound b{(lo + hi) * 0.5f, 0};
    // The centre is known only after the first pass. This segment's samples are the last ones
    // pushed, so counting back from the end reaches just them.
    for (int j = 0; j < kSamplesPerSegment; ++j)
      b.radius = std::max(b.radius, engine::Distance(b.center, samples_[samples_.size() - 1 - static_cast<size_t>(j)]));
    bounds_.push_back(b);
  }
}

void CourseCurve::Measure(const Vector3& position, int i, float& best, int& index, float& t) const {
  const Vector3* p = &samples_[static_cast<size_t>(i) * kSamplesPerSegment];
  for (int j = 0; j < kSamplesPerSegment; ++j) {
    const float d = engine::Distance(position, p[j]);
    if (d < best) {
      best = d;
      index = i;
      t = SampleT(j);
    }
  }
}

bool CourseCurve::TryFindNearestCourseEverywhere(const Vector3& position, int& index, float& t) const {
  index = 0;
  t = 0;
  if (points_.empty()) return false;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < SegmentCount(); ++i) Measure(position, i, best, index, t);
  return true;
}

bool CourseCurve::TryFindNearestCourse(const Vector3& position, int& index, float& t) const {
  index = 0;
  t = 0;
  if (points_.empty()) return false;
  const int n = SegmentCount();
  float nearHint = std::numeric_limits<float>::infinity();
  int hintIndex = 0;
  float hintT = 0;
  Measure(position, lastIndex_ < n ? lastIndex_ : 0, nearHint, hintIndex, hintT);
  // A segment can hold the answer (or tie with it) only if its sphere reaches within nearHint.
  // The margin covers the rounding of the bound itself; it only ever measures a segment more.
  float best = std::numeric_limits<float>::infinity();
  // Only the distance is kept from the hint. Starting from its index as well would give a tie to
  // the hinted segment instead of the earliest one.
  for (int i = 0; i < n; ++i) {
    const Bound& b = bounds_[static_cast<size_t>(i)];
    const float centre = engine::Distance(position, b.center);
    const float margin = 1e-4f * (centre + b.radius) + 1e-4f;
    // With centre 12 and radius 5 no sample is nearer than 7, so a nearHint of 6 skips the segment
    // and 7.5 measures it.
    if (centre - b.radius - margin <= nearHint) Measure(position, i, best, index, t);
  }
  lastIndex_ = index;
  return true;
}

Vector3 CourseCurve::ForwardHint(const Vector3& position) const {
  // A single point is its own neighbour on every side, so its tangent is zero and gives no
  // direction.
  if (points_.size() < 2) return engine::kForward;
  int index;
  float t;
  if (!TryFindNearestCourse(position, index, t)) return engine::kForward;
  return engine::Normalize(Tangent(index, t));
}
