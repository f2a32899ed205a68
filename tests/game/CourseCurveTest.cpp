#include "game/CourseCurve.h"

#include <gtest/gtest.h>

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

}  // namespace
