/*
 * Covers the weighted statistics of a histogram that stores bin centres with counts: which bins
 * are kept, mean and variance, range, and the same moments taken over logarithms. Results are
 * written through reference parameters, which the tests fill beforehand to see whether they were
 * touched.
 */
#include "statistics/Histogram.h"

#include "statistics/StatisticsError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Dovra::Statistics {
namespace {

TEST(Histogram, BinsWithoutObservationsAreNotKept) {
  Histogram h;
  h.Add(1.0, 0);
  h.Add(2.0, -3);
  EXPECT_TRUE(h.Entries().empty());
  h.Add(3.0, 1);
  ASSERT_EQ(h.Entries().size(), 1u);
  EXPECT_EQ(h.Entries()[0].binCenter, 3.0);
}

TEST(Histogram, EmptyHistogramHasNaNMomentsAndInvertedRange) {
  Histogram h;
  EXPECT_TRUE(std::isnan(h.CalcAverage()));
  double average = 0.0;
  double variance = 0.0;
  h.CalcAverageAndVariance(average, variance);
  EXPECT_TRUE(std::isnan(average));
  EXPECT_TRUE(std::isnan(variance));
  double min = 0.0;
  double max = 0.0;
  h.CalcMinMax(min, max);
  // Min starts at the largest double and max at its negative, so min > max marks a histogram
  // without bins.
  EXPECT_EQ(min, 1.7976931348623157e308);
  EXPECT_EQ(max, -1.7976931348623157e308);
}

TEST(Histogram, MomentsAreWeightedByCount) {
  Histogram h;
  // The larger bin goes in first, so the range cannot rely on insertion order. The mean is (3 * 3
  // + 1 * 1) / 4 = 2.5.
  h.Add(3.0, 3);
  h.Add(1.0, 1);
  EXPECT_DOUBLE_EQ(h.CalcAverage(), 2.5);
  double average = 0.0;
  double variance = 0.0;
  h.CalcAverageAndVariance(average, variance);
  EXPECT_DOUBLE_EQ(average, 2.5);
  EXPECT_DOUBLE_EQ(variance, 0.75);  // (1.5^2 * 1 + 0.5^2 * 3) / 4
  double min = 0.0;
  double max = 0.0;
  h.CalcMinMax(min, max);
  EXPECT_EQ(min, 1.0);
  EXPECT_EQ(max, 3.0);

  Histogram logs;
  // The logarithms are 1 and 3, which gives mean 2 and population variance ((-1)^2 + 1^2) / 2 = 1.
  logs.Add(std::exp(1.0), 1);
  logs.Add(std::exp(3.0), 1);
  logs.CalcLogAverageAndVariance(average, variance);
  EXPECT_NEAR(average, 2.0, 1e-12);
  EXPECT_NEAR(variance, 1.0, 1e-12);
}

TEST(Histogram, LogarithmicMomentsRefuseNonPositiveBins) {
  // NaN needs its own case because it compares false with 0, so a plain "<= 0" test would let it
  // through.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    Histogram h;
    h.Add(2.0, 5);
    h.Add(bad, 1);
    double average = 42.0;
    double variance = 42.0;
    try {
      h.CalcLogAverageAndVariance(average, variance);
      ADD_FAILURE() << "no error for bin " << bad;
    } catch (const StatisticsError& e) {
      EXPECT_STREQ(e.what(), "binCenter must be positive.");
    }
    EXPECT_EQ(average, 42.0) << "nothing is written before the check";
  }
}

}  // namespace
}  // namespace Dovra::Statistics
