#pragma once
// The course of a level as a closed loop of uniform Catmull-Rom segments through its control
// points (the camera hints): segment i runs from point i to point i+1, with neighbours i-1 and
// i+2, all indices modulo the count. The flight control and the camera steer along its tangent.
//
// The nearest-point search runs every physics step and every autopilot frame. It keeps the 30
// samples of each segment and a sphere around them, starts at the segment it found last (the man
// moves a few centimetres a step, so that is nearly always the answer), and then measures only
// the segments whose sphere comes closer than the best sample so far. Every segment it skips
// lies entirely, and strictly, farther away, and the ones it measures are measured in order with
// the same arithmetic, so the answer is always that of the plain search over every sample,
// ties included.

#include "engine/core/Math.h"

#include <vector>

class CourseCurve {
 public:
  CourseCurve() = default;
  explicit CourseCurve(std::vector<engine::Vector3> points) { SetPoints(std::move(points)); }

  void SetPoints(std::vector<engine::Vector3> points);
  const std::vector<engine::Vector3>& Points() const { return points_; }
  int SegmentCount() const { return static_cast<int>(points_.size()); }

  engine::Vector3 Point(int segment, float t) const;
  engine::Vector3 Tangent(int segment, float t) const;

  // The nearest of 30 samples per segment (t = j / 29); a later sample wins only when strictly
  // nearer. False with no control points (index 0, t 0).
  bool TryFindNearestCourse(const engine::Vector3& position, int& index, float& t) const;
  // The same answer by measuring every sample of every segment (the reference for the above).
  bool TryFindNearestCourseEverywhere(const engine::Vector3& position, int& index, float& t) const;

  // The normalised course direction nearest to `position`; world forward with fewer than two
  // control points.
  engine::Vector3 ForwardHint(const engine::Vector3& position) const;

  static constexpr int kSamplesPerSegment = 30;

 private:
  struct Hermite {
    engine::Vector3 a, b, m1, p1;
  };
  struct Bound {
    engine::Vector3 center;
    float radius;
  };
  Hermite Segment(int i) const;
  static float SampleT(int j) { return static_cast<float>(j) / (kSamplesPerSegment - 1); }
  // Measures segment i's samples against the best so far (strictly nearer wins).
  void Measure(const engine::Vector3& position, int i, float& best, int& index, float& t) const;

  std::vector<engine::Vector3> points_;
  std::vector<engine::Vector3> samples_;  // kSamplesPerSegment per segment
  std::vector<Bound> bounds_;
  mutable int lastIndex_ = 0;
};
