#pragma once
// The course of a level as a closed loop of uniform Catmull-Rom segments through its control
// points (the camera hints): segment i runs from point i to point i+1, with neighbours i-1 and
// i+2, all indices modulo the count. The flight control and the camera steer along its tangent.

#include "engine/core/Math.h"

#include <vector>

class CourseCurve {
 public:
  CourseCurve() = default;
  explicit CourseCurve(std::vector<engine::Vector3> points) : points_(std::move(points)) {}

  void SetPoints(std::vector<engine::Vector3> points) { points_ = std::move(points); }
  const std::vector<engine::Vector3>& Points() const { return points_; }
  int SegmentCount() const { return static_cast<int>(points_.size()); }

  engine::Vector3 Point(int segment, float t) const;
  engine::Vector3 Tangent(int segment, float t) const;

  // The nearest of 30 samples per segment (t = j / 29); a later sample wins only when strictly
  // nearer. False with no control points (index 0, t 0).
  bool TryFindNearestCourse(const engine::Vector3& position, int& index, float& t) const;

  // The normalised course direction nearest to `position`; world forward with fewer than two
  // control points.
  engine::Vector3 ForwardHint(const engine::Vector3& position) const;

  static constexpr int kSamplesPerSegment = 30;

 private:
  struct Hermite {
    engine::Vector3 a, b, m1, p1;
  };
  Hermite Segment(int i) const;
  std::vector<engine::Vector3> points_;
};
