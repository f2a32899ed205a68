#include "game/CourseCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/Expect.h"

namespace {

using engine::Vector3;


TEST(CourseCurve, PassesThroughItsPointsAsAClosedLoop) {
  CourseCurve c({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
  for (int i = 0; i < 4; ++i) {
    engine::testing::ExpectNear(c.Point(i, 0), c.Points()[static_cast<size_t>(i)]);
    engine::testing::ExpectNear(c.Point(i, 1), c.Points()[static_cast<size_t>((i + 1) % 4)]);
  }
  // Uniform Catmull-Rom: the tangent at a point is half the chord between its neighbours.
  engine::testing::ExpectNear(c.Tangent(1, 0), (Vector3(10, 0, 10) - Vector3(0, 0, 0)) * 0.5f);
}

TEST(CourseCurve, TwoPointsGiveTwoSegmentsAlongTheLine) {
  CourseCurve c({{0, 0, 0}, {0, 0, 20}});
  EXPECT_EQ(c.SegmentCount(), 2);
  engine::testing::ExpectNear(c.ForwardHint({0, 0, 5}), engine::kForward);
  engine::testing::ExpectNear(c.Point(1, 0.5f), {0, 0, 10});  // the way back runs on the same line
}

TEST(CourseCurve, NearestSampleAndForwardHints) {
  CourseCurve c({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
  int index;
  float t;
  ASSERT_TRUE(c.TryFindNearestCourse({0.2f, 0, 5}, index, t));
  EXPECT_EQ(index, 0);
  EXPECT_GT(t, 0.3f);
  EXPECT_LT(t, 0.7f);
  Vector3 hint = c.ForwardHint({15, 0, 20});
  EXPECT_NEAR(engine::Magnitude(hint), 1, 1e-5f);
  EXPECT_GT(hint.x, 0.9f);

  CourseCurve empty;
  EXPECT_FALSE(empty.TryFindNearestCourse({1, 2, 3}, index, t));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(t, 0);
  engine::testing::ExpectNear(empty.ForwardHint({1, 2, 3}), engine::kForward);
  engine::testing::ExpectNear(CourseCurve({{5, 5, 5}}).ForwardHint({0, 0, 0}), engine::kForward);
}

TEST(CourseCurve, TheSearchFromTheLastSegmentGivesTheAnswerOfTheSearchOverEverySample) {
  // A straight run, a hairpin whose legs pass within two metres of each other, a climb that
  // crosses over the start, and the there-and-back loop of two points whose segments coincide
  // (every distance ties, and the first segment must win as in the plain search).
  const std::vector<std::vector<Vector3>> courses = {
      {{0, 0, 0}, {0, 2, 40}, {5, 4, 80}, {-10, 3, 120}, {0, 1, 160}, {30, 1, 200}, {60, 8, 230}, {80, 4, 260}},
      {{0, 0, 0}, {0, 0, 50}, {2, 0, 60}, {4, 0, 50}, {4, 0, 0}, {30, 5, -20}},
      {{0, 0, 0}, {20, 5, 20}, {0, 10, 40}, {-20, 15, 20}, {0, 20, 0}, {0, 25, -30}},
      {{0, 0, 0}, {0, 0, 20}},
  };
  uint32_t state = 12345;
  auto uniform = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  int compared = 0;
  for (const auto& points : courses) {
    CourseCurve c(points);
    for (int k = 0; k < 4000; ++k) {
      // Mostly near the course as a flight would be, sometimes far off it, in a jumping order so
      // the segment found last is often a wrong guess.
      const int segment = static_cast<int>(uniform(0, static_cast<float>(c.SegmentCount()) - 0.001f));
      const float spread = k % 10 == 0 ? 200.0f : 4.0f;
      const Vector3 p = c.Point(segment, uniform(0, 1)) +
                        Vector3(uniform(-spread, spread), uniform(-spread, spread), uniform(-spread, spread));
      int fastIndex, plainIndex;
      float fastT, plainT;
      ASSERT_TRUE(c.TryFindNearestCourse(p, fastIndex, fastT));
      ASSERT_TRUE(c.TryFindNearestCourseEverywhere(p, plainIndex, plainT));
      ASSERT_EQ(fastIndex, plainIndex) << p.x << " " << p.y << " " << p.z;
      ASSERT_EQ(fastT, plainT) << p.x << " " << p.y << " " << p.z;
      ++compared;
    }
    // Exactly on a control point: the end of one segment and the start of the next tie.
    for (int i = 0; i < c.SegmentCount(); ++i) {
      int fastIndex, plainIndex;
      float fastT, plainT;
      c.TryFindNearestCourse(c.Point((i + 2) % c.SegmentCount(), 0.5f), fastIndex, fastT);  // a far hint
      c.TryFindNearestCourse(points[static_cast<size_t>(i)], fastIndex, fastT);
      c.TryFindNearestCourseEverywhere(points[static_cast<size_t>(i)], plainIndex, plainT);
      EXPECT_EQ(fastIndex, plainIndex);
      EXPECT_EQ(fastT, plainT);
    }
  }
  EXPECT_EQ(compared, 16000);
}

TEST(CourseCurve, ThePlainSearchMeasuresTheCurveItself) {
  CourseCurve c({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
  const Vector3 p(3, 1, 12);
  float best = std::numeric_limits<float>::infinity();
  int bestIndex = -1;
  float bestT = -1;
  for (int i = 0; i < c.SegmentCount(); ++i)
    for (int j = 0; j < CourseCurve::kSamplesPerSegment; ++j) {
      const float t = static_cast<float>(j) / (CourseCurve::kSamplesPerSegment - 1);
      const float d = engine::Distance(p, c.Point(i, t));
      if (d < best) best = d, bestIndex = i, bestT = t;
    }
  int index;
  float t;
  ASSERT_TRUE(c.TryFindNearestCourseEverywhere(p, index, t));
  EXPECT_EQ(index, bestIndex);
  EXPECT_EQ(t, bestT);
}

}  // namespace
