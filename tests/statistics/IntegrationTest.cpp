#include "statistics/Integration.h"

#include "statistics/ExponentialFunction.h"
#include "statistics/Function.h"
#include "statistics/NormalFunction.h"
#include "statistics/NumberText.h"
#include "statistics/Statistics.h"
#include "statistics/StatisticsError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Dovra::Statistics {
namespace {

TEST(Integration, WithoutIterationsGivesOneSimpsonEstimate) {
  const Function f([](double x) { return std::exp(x); }, 0.0, false);
  std::vector<CdfEntry> cdf{{9.0, 9.0}, {9.0, 9.0}};
  const double area = Integration::IntegrateAdaptive(f, 0.0, 1.0, 0, 0, 1e-12, &cdf);
  EXPECT_EQ(area, Integration::IntegrateSimpson(0.0, 0.5, 1.0, 1.0, std::exp(0.5), std::exp(1.0)));
  ASSERT_EQ(cdf.size(), 1u);
  EXPECT_EQ(cdf[0].x, 1.0);
  EXPECT_EQ(cdf[0].cdf, area);
}

TEST(Integration, StraightLineIsHalvedExactlyDownToTheMinimumDepth) {
  const Function line([](double x) { return 2.0 * x + 1.0; }, 0.0, false);
  std::vector<CdfEntry> cdf;
  const double area = Integration::IntegrateAdaptive(line, 0.0, 8.0, 3, 5, 1e-9, &cdf);
  EXPECT_DOUBLE_EQ(area, 72.0);
  ASSERT_EQ(cdf.size(), 8u);
  double previous = 0.0;
  for (int i = 0; i < 8; ++i) {
    const double x = i + 1.0;
    EXPECT_EQ(cdf[i].x, x) << "leaves run left to right";
    EXPECT_DOUBLE_EQ(cdf[i].cdf, x * x + x) << "running integral";
    EXPECT_GT(cdf[i].cdf, previous);
    previous = cdf[i].cdf;
  }
  EXPECT_EQ(cdf.back().cdf, area);
}

TEST(Integration, RefinesWhereTheCurveNeedsIt) {
  const Function f([](double x) { return std::sin(x); }, 1.0, false);
  std::vector<CdfEntry> cdf;
  EXPECT_NEAR(Integration::IntegrateAdaptive(f, 0.0, std::numbers::pi, 2, 20, 1e-10, &cdf), 2.0, 1e-8);
  EXPECT_GT(cdf.size(), 8u);
  for (std::size_t i = 1; i < cdf.size(); ++i) EXPECT_GT(cdf[i].x, cdf[i - 1].x);
}

// An area of -1 or less once made the convergence test divide by zero or a negative number, so such
// an interval counted as converged at once: -5 sqrt(x) came out as one leaf of area -3.19.
TEST(Integration, NegativeAreasRefineLikeTheirMirrorImage) {
  std::vector<CdfEntry> down;
  std::vector<CdfEntry> up;
  const Function negative([](double x) { return -5.0 * std::sqrt(x); }, 0.5, false);
  const Function positive([](double x) { return 5.0 * std::sqrt(x); }, 0.5, false);
  const double area = Integration::IntegrateAdaptive(negative, 0.0, 1.0, 0, 30, 1e-12, &down);
  const double mirror = Integration::IntegrateAdaptive(positive, 0.0, 1.0, 0, 30, 1e-12, &up);
  EXPECT_EQ(area, -mirror);
  EXPECT_EQ(down.size(), up.size());
  EXPECT_GT(down.size(), 300u);
  // The kink of sqrt at 0 keeps the sum of 300-odd leaves about 1e-10 from the exact value.
  EXPECT_NEAR(area, -10.0 / 3.0, 1e-10);
}

// A positive domain is clamped at epsilon; a density unbounded at 0 used to be sampled there by
// Simpson's rule (x^-0.5 e^-x integrated to 1.814 instead of sqrt(pi)).
TEST(Integration, PowerLawSingularityAtTheClampedEndIsIntegrated) {
  struct Case {
    double power;
    double tolerance;  // relative
  };
  // Gamma(p + 1) is the integral of x^p e^-x. For p = -0.99 four fifths of it lie below the clamp.
  for (const Case& c : {Case{-0.5, 1e-7}, Case{-0.1, 1e-7}, Case{-0.9, 1e-5}, Case{-0.99, 1e-4}}) {
    const Function f([p = c.power](double x) { return std::pow(x, p) * std::exp(-x); }, 1.0, true);
    EXPECT_NEAR(Statistics::IntegrateDistribution(f, 64, 1e-9, 4, 22) / std::tgamma(c.power + 1.0), 1.0, c.tolerance)
        << "x^" << c.power;
  }
  for (double power : {-1.0, -1.5}) {
    const Function f([power](double x) { return std::pow(x, power) * std::exp(-x); }, 1.0, true);
    try {
      Statistics::IntegrateDistribution(f, 64, 1e-9, 4, 22);
      ADD_FAILURE() << "no error for x^" << power;
    } catch (const StatisticsError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("func is not integrable at 0: it grows like x^" +
                                                FormatNumber(power).substr(0, 3),
                                            0),
                0u)
          << e.what();
    }
  }
  // Only a positive domain's clamped end is taken for a possible singularity: on an open domain the
  // same function and range keep Simpson's rule, which samples the huge value at the start.
  const Function open([](double x) { return 1.0 / std::sqrt(x); }, 1.0, false);
  const Function positive([](double x) { return 1.0 / std::sqrt(x); }, 1.0, true);
  EXPECT_NEAR(Integration::IntegrateAdaptive(positive, 1e-9, 1.0, 4, 22, 1e-9), 2.0, 1e-7);
  EXPECT_GT(Integration::IntegrateAdaptive(open, 1e-9, 1.0, 4, 22, 1e-9), 2.0005);
}

TEST(Integration, IntervalTextListsAllNineFields) {
  Integration::Interval i{0.0, 0.5, 1.0, 1.0, 2.0, 3.0, 2.0, 1, 2};
  EXPECT_EQ(i.ToString(), "Interval(0,0.5,1) y(1,2,3) area=2 left=1 right=2");
}

TEST(DomainEstimate, PositiveDomainNeverGoesBelowEpsilon) {
  struct Case {
    double hint;
    double epsilon;
    int iterations;
  };
  for (const Case& c : {Case{0.0, 1e-3, 10}, Case{1000.0, 1e-3, 64}, Case{0.5, 0.25, 3}, Case{7.0, 1e-9, 64}}) {
    const Function f([](double) { return 1.0; }, c.hint, true);
    double minX = 0.0;
    double maxX = 0.0;
    Statistics::EstimateDistributionDomain(minX, maxX, f, c.iterations, c.epsilon);
    EXPECT_EQ(minX, c.epsilon) << "hint " << c.hint;
    EXPECT_GT(maxX, c.hint);
  }
}

TEST(DomainEstimate, StopsWhereTheFunctionFallsBelowEpsilon) {
  const ExponentialFunction f(2.0);
  double minX = 0.0;
  double maxX = 0.0;
  Statistics::EstimateDistributionDomain(minX, maxX, f, 0, 1e-6);
  EXPECT_EQ(minX, 0.0) << "no iterations: both ends at the hint";
  EXPECT_EQ(maxX, 0.0);
  Statistics::EstimateDistributionDomain(minX, maxX, f, 64, 1e-6);
  EXPECT_EQ(minX, 1e-6);
  EXPECT_LT(f.Evaluate(maxX), 1e-6);
  EXPECT_GT(f.Evaluate(maxX / 2.0), 1e-6) << "doubling steps stop at the first point below epsilon";
}

TEST(DomainEstimate, ANaNNamesThePointEvaluated) {
  const Function f([](double x) { return x < 0.5 ? std::numeric_limits<double>::quiet_NaN() : 1.0; }, 1.0, false);
  double minX = 0.0;
  double maxX = 0.0;
  try {
    Statistics::EstimateDistributionDomain(minX, maxX, f, 10, 0.25);
    FAIL() << "no error";
  } catch (const StatisticsError& e) {
    EXPECT_STREQ(e.what(), "func.Evaluate(0.25) is NaN");  // 1 - 0.25 - 0.5
  }
}

TEST(Moments, ExponentialDensityIntegratesToOneWithItsMean) {
  const ExponentialFunction f(2.0);
  EXPECT_NEAR(Statistics::IntegrateDistribution(f, 64, 1e-9, 4, 20), 1.0, 1e-6);
  EXPECT_NEAR(Statistics::CalcDistributionAverage(f, 64, 1e-9, 4, 20), 2.0, 1e-6);
  EXPECT_NEAR(Statistics::CalcDistributionSqAverage(f, 64, 1e-9, 4, 20), 8.0, 1e-5);
  double avg = 0.0;
  EXPECT_NEAR(Statistics::CalcDistributionVariance(avg, f, 64, 1e-9, 4, 20), 4.0, 1e-5);
  EXPECT_NEAR(avg, 2.0, 1e-6);
}

// Knock-on of the sign fault above: the mean integrand x f(x) of a density far left of 0 has areas
// below -1, so its variance came out as 4.87 for a mean of -100 and 91.2 for -1000.
TEST(Moments, VarianceDoesNotDependOnWhichSideOfZeroTheDensityLies) {
  auto variance = [](double mean, double& avg) {
    return Statistics::CalcDistributionVariance(avg, NormalFunction(mean, 4.0), 64, 1e-9, 4, 22);
  };
  for (double mean : {1000.0, 100.0, 3.0}) {
    double left = 0.0;
    double right = 0.0;
    const double leftVariance = variance(-mean, left);
    const double rightVariance = variance(mean, right);
    EXPECT_NEAR(left, -right, 1e-12 * mean) << mean;
    EXPECT_NEAR(leftVariance, rightVariance, 1e-9) << mean;
    // The variance is the difference of two integrals near mean^2, so its error grows with mean^2.
    EXPECT_NEAR(leftVariance, 4.0, 1e-9 * (mean * mean + 16.0)) << mean;
  }
}

TEST(Moments, GammaFunctionMatchesKnownValues) {
  struct Case {
    double x;
    double gamma;
  };
  const Case cases[] = {{5.0, 24.0}, {1.0, 1.0}, {0.5, std::sqrt(std::numbers::pi)}, {2.5, 1.329340388179137},
                        {0.1, 9.513507698668732}, {7.3, 1271.4236336639085}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Statistics::GammaFunction(c.x, 64, 1e-9, 4, 20) / c.gamma, 1.0, 1e-6) << "x=" << c.x;
  }
}

// Gamma is finite up to 171.6, but the integrand t^(s-1) e^-t, as a product, turned into inf * 0 once
// the domain search passed t = 745: x = 101.5 and above threw a NaN error.
TEST(Moments, GammaFunctionReachesTheEndOfTheDoubles) {
  for (double x : {100.0, 101.5, 150.0, 171.0, 171.6}) {
    EXPECT_NEAR(Statistics::GammaFunction(x, 64, 1e-9, 4, 22) / std::tgamma(x), 1.0, 1e-9) << "x=" << x;
  }
  EXPECT_EQ(Statistics::GammaFunction(172.0, 64, 1e-9, 4, 22), std::numeric_limits<double>::infinity());
  for (double x : {7.3, 172.0, 200.0, 1000.0, 1e5}) {
    EXPECT_NEAR(Statistics::LogGammaFunction(x, 64, 1e-9, 4, 22), std::lgamma(x), 1e-9 * std::fabs(std::lgamma(x)) + 1e-9)
        << "x=" << x;
  }
}

// Below -1 the old single step left a singular integrand and no error: Gamma(-1.5) came out as
// -1.52e7 (true +2.363), Gamma(-0.9) as -108.8 (true -10.57) and the pole Gamma(-1) as -736.
TEST(Moments, GammaFunctionOfNegativeArgumentsFollowsTheRecurrence) {
  // Each value rests on Gamma of the first step above 1, which lies in (1, 2]; there the integrand's
  // kink at t = 0 limits the integration to about 1e-7 (s = 1.1) .. 1e-9 (s = 1.5).
  for (double x : {-1.5, -0.9, -0.5, -2.5, -10.3, -99.9, -170.5}) {
    EXPECT_NEAR(Statistics::GammaFunction(x, 64, 1e-9, 4, 22) / std::tgamma(x), 1.0, 1e-6) << "x=" << x;
    EXPECT_NEAR(Statistics::LogGammaFunction(x, 64, 1e-9, 4, 22), std::lgamma(x), 1e-6) << "x=" << x;
  }
  // Far left Gamma is below the smallest double, with the sign of its stretch between the poles.
  EXPECT_EQ(Statistics::GammaFunction(-250.5, 64, 1e-9, 4, 22), 0.0);
  EXPECT_TRUE(std::signbit(Statistics::GammaFunction(-250.5, 64, 1e-9, 4, 22)));
  EXPECT_FALSE(std::signbit(Statistics::GammaFunction(-251.5, 64, 1e-9, 4, 22)));

  for (double pole : {0.0, -1.0, -2.0, -50.0, -1e300}) {
    try {
      Statistics::GammaFunction(pole, 64, 1e-9, 4, 22);
      ADD_FAILURE() << "no error at " << pole;
    } catch (const StatisticsError& e) {
      EXPECT_EQ(std::string(e.what()), "GammaFunction(" + FormatNumber(pole) + ") is a pole");
    }
    EXPECT_THROW(Statistics::LogGammaFunction(pole, 64, 1e-9, 4, 22), StatisticsError);
  }
}

TEST(Moments, TrapezoidUsesEquallySpacedPointsIncludingBothEnds) {
  std::vector<double> points;
  const Function f(
      [&points](double x) {
        points.push_back(x);
        return 1.0;
      },
      0.0, false);
  double area = 0.0;
  double average = 0.0;
  double variance = 0.0;
  Statistics::CalcProbabilityDensityAmounts(area, average, variance, f, 0.0, 1.0, 3);
  EXPECT_EQ(points, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_DOUBLE_EQ(area, 1.0);
  EXPECT_DOUBLE_EQ(average, 0.5);
  EXPECT_DOUBLE_EQ(variance, 0.125);  // weights 1/4, 1/2, 1/4 at distances 1/2, 0, 1/2
}

TEST(Moments, TrapezoidOfANormalDensityRecoversItsParameters) {
  const Function f([](double x) { return std::exp(-0.5 * (x - 1.0) * (x - 1.0) / 4.0); }, 1.0, false);
  double area = 0.0;
  double average = 0.0;
  double variance = 0.0;
  Statistics::CalcProbabilityDensityAmounts(area, average, variance, f, -20.0, 22.0, 4001);
  EXPECT_NEAR(area, 2.0 * std::sqrt(2.0 * std::numbers::pi), 1e-9);
  EXPECT_NEAR(average, 1.0, 1e-9);
  EXPECT_NEAR(variance, 4.0, 1e-9);
}

TEST(Moments, SampledFloatsGivePopulationMomentsOfTheRange) {
  const std::vector<float> samples{100.0f, 2.0f, 3.0f, 100.0f};
  float average = 0.0f;
  float variance = 0.0f;
  Statistics::SampleProbabilityDensityAmounts(average, variance, samples, 1, 2);
  EXPECT_FLOAT_EQ(average, 2.5f);
  EXPECT_FLOAT_EQ(variance, 0.25f);
  EXPECT_THROW(Statistics::SampleProbabilityDensityAmounts(average, variance, samples, 3, 2), std::out_of_range);
  EXPECT_THROW(Statistics::SampleProbabilityDensityAmounts(average, variance, samples, -1, 2), std::out_of_range);
}

}  // namespace
}  // namespace Dovra::Statistics
