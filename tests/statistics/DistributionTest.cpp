#include "statistics/Distribution.h"

#include "engine/core/Log.h"
#include "statistics/ExponentialDistribution.h"
#include "statistics/GammaFunction.h"
#include "statistics/LogNormalDistribution.h"
#include "statistics/ModifiedExponentialFunction.h"
#include "statistics/NormalDistribution.h"
#include "statistics/Rand64.h"
#include "statistics/Statistics.h"
#include "statistics/UniformFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Dovra::Statistics {
namespace {

constexpr int kDomainIterations = 64;
constexpr double kEpsilon = 1e-9;
constexpr int kMinIterations = 4;
constexpr int kMaxIterations = 22;

const std::vector<CdfEntry> kTable{{1.0, 0.2}, {2.0, 0.5}, {3.0, 1.0}};
constexpr double kRangeMin = -7.0;
constexpr double kRangeMax = 9.0;

TEST(Distribution, FindFirstGreaterEqualGivesTheLastEntryNotAboveY) {
  struct Case {
    double y;
    int index;
    double x;
  };
  const Case cases[] = {
      {0.1, -1, kRangeMin}, {0.2, 0, 1.0}, {0.4, 0, 1.0 + 0.2 / 0.3}, {0.5, 1, 2.0}, {0.99, 1, 2.98}, {1.0, 2, kRangeMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Distribution::FindFirstGreaterEqual(kTable, c.y), c.index) << "y=" << c.y;
    EXPECT_NEAR(Distribution::InvFunc(kTable, kRangeMin, kRangeMax, c.y), c.x, 1e-12) << "y=" << c.y;
  }
}

TEST(Distribution, FindFirstGreaterEqualOnShortTables) {
  EXPECT_EQ(Distribution::FindFirstGreaterEqual({}, 0.5), -1);
  const std::vector<CdfEntry> one{{4.0, 1.0}};
  EXPECT_EQ(Distribution::FindFirstGreaterEqual(one, 0.5), -1);
  EXPECT_EQ(Distribution::FindFirstGreaterEqual(one, 1.0), 0);
  EXPECT_EQ(Distribution::InvFunc(one, kRangeMin, kRangeMax, 0.5), kRangeMin);
  // Flat stretches (leaves of zero area) must not divide by zero.
  const std::vector<CdfEntry> flat{{1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}, {4.0, 0.5}, {5.0, 0.5}, {6.0, 1.0}};
  EXPECT_EQ(Distribution::FindFirstGreaterEqual(flat, 0.0), 2);
  EXPECT_DOUBLE_EQ(Distribution::InvFunc(flat, kRangeMin, kRangeMax, 0.25), 3.5);
  EXPECT_DOUBLE_EQ(Distribution::InvFunc(flat, kRangeMin, kRangeMax, 0.5), 5.0);
}

TEST(Distribution, TableOfANormalDensityRunsFromItsDomainStartToOne) {
  engine::LogCapture log;
  const Distribution d(std::make_shared<NormalFunction>(1.0, 4.0), kDomainIterations, kEpsilon, kMinIterations,
                       kMaxIterations);
  ASSERT_GE(d.Cdf().size(), 16u);
  EXPECT_LT(d.RangeMin(), 1.0 - 10.0);
  EXPECT_GT(d.RangeMax(), 1.0 + 10.0);
  EXPECT_EQ(d.Cdf().back().x, d.RangeMax());
  EXPECT_NEAR(d.Cdf().back().cdf, 1.0, 1e-12);
  for (std::size_t i = 1; i < d.Cdf().size(); ++i) EXPECT_GE(d.Cdf()[i].cdf, d.Cdf()[i - 1].cdf);
  // The inverse table reproduces the normal quantiles, up to its linear interpolation.
  EXPECT_NEAR(d.InvFunc(0.5), 1.0, 1e-3);
  EXPECT_NEAR(d.InvFunc(0.8413447460685429), 3.0, 2e-3);
  EXPECT_NEAR(d.InvFunc(0.022750131948179195), -3.0, 2e-3);
  EXPECT_EQ(d.Evaluate(1.0), NormalFunction(1.0, 4.0).Evaluate(1.0));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Distribution N=" + std::to_string(d.Cdf().size()) + " ["));
}

// The table once began at the end of the first leaf, so every draw below that leaf's share came out
// as RangeMin exactly: InvFunc(0.03) of an exponential density of mean 2 gave 1e-9, not 0.0609, and
// at epsilon 1e-6 23 % of all draws sat on the range's minimum.
TEST(Distribution, DrawsInTheFirstLeafInterpolateFromTheRangeStart) {
  const auto exponential = std::make_shared<ExponentialFunction>(2.0);
  auto quantile = [](double y) { return -2.0 * std::log1p(-y); };
  const Distribution d(exponential, kDomainIterations, 1e-9, kMinIterations, kMaxIterations);
  const auto& cdf = d.Cdf();
  ASSERT_GE(cdf.size(), 3u);
  EXPECT_EQ(cdf[0].x, d.RangeMin());
  EXPECT_EQ(cdf[0].cdf, 0.0);
  EXPECT_EQ(d.InvFunc(0.0), d.RangeMin());
  EXPECT_DOUBLE_EQ(d.InvFunc(cdf[1].cdf), cdf[1].x);
  // Linear interpolation of x(y) = -2 ln(1 - y) over a leaf of height h errs by up to
  // h^2 / 8 * max x''(y), x'' = 2 / (1 - y)^2: about 1.2e-3 for the first leaf, as for its neighbours.
  const double h = cdf[1].cdf;
  const double bound = h * h / 8.0 * 2.0 / ((1.0 - h) * (1.0 - h));
  ASSERT_GT(cdf[1].cdf, 0.03);
  EXPECT_NEAR(d.InvFunc(0.03), quantile(0.03), bound);
  EXPECT_GT(d.InvFunc(0.03), 0.05);

  const Distribution coarse(exponential, kDomainIterations, 1e-6, kMinIterations, kMaxIterations);
  const double firstShare = coarse.Cdf()[1].cdf;
  ASSERT_GT(firstShare, 0.2);
  Rand64 random(777);
  constexpr int kDraws = 100000;
  int atMinimum = 0;
  int inFirstLeaf = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double x = coarse.Sample(random);
    atMinimum += x == coarse.RangeMin() ? 1 : 0;
    inFirstLeaf += x < coarse.Cdf()[1].x ? 1 : 0;
  }
  EXPECT_EQ(atMinimum, 0);
  EXPECT_NEAR(static_cast<double>(inFirstLeaf) / kDraws, firstShare, 4.0 * std::sqrt(firstShare / kDraws));
}

// The regularised lower incomplete gamma function P(k, x), by its power series.
double LowerIncompleteGamma(double k, double x) {
  double term = 1.0 / k;
  double sum = term;
  for (int n = 1; n < 10000 && term > sum * 1e-17; ++n) sum += term *= x / (k + n);
  return std::exp(k * std::log(x) - x - std::lgamma(k)) * sum;
}

// A gamma density of shape below 1 is unbounded at 0. Sampled at the clamped end, shape 0.5 (mean 2,
// variance 8) integrated to 1.024 and its table put 2.57 % of the mass below 1.7e-5, where the true
// share is 0.23 %.
TEST(Distribution, GammaDensityOfSmallShapeHasItsExactCumulativeTable) {
  struct Case {
    double mean;
    double variance;
    double tolerance;  // of the integral and of every table entry
  };
  for (const Case& c : {Case{2.0, 8.0, 1e-7}, Case{0.2, 0.4, 1e-6}}) {
    const auto gamma =
        std::make_shared<GammaFunction>(c.mean, c.variance, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    const double k = gamma->K();
    const double theta = gamma->Theta();
    EXPECT_NEAR(Statistics::IntegrateDistribution(*gamma, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations),
                1.0, c.tolerance)
        << "k=" << k;
    const Distribution d(gamma, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    const auto& cdf = d.Cdf();
    ASSERT_GE(cdf.size(), 3u);
    EXPECT_LT(cdf[1].x, 1e-4) << "k=" << k;
    for (std::size_t i = 1; i < cdf.size(); ++i) {
      ASSERT_NEAR(cdf[i].cdf, LowerIncompleteGamma(k, cdf[i].x / theta), c.tolerance) << "k=" << k << " x=" << cdf[i].x;
    }
  }
}

// Draws of every sampler, for a fixed seed, have the mean and variance of the density they model.
TEST(Distribution, SampledMomentsMatchTheDensity) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IDistribution>()> make;
    double mean;
    double variance;
  };
  auto table = [](std::shared_ptr<const IFunction> f) {
    return std::make_shared<Distribution>(std::move(f), kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
  };
  const Case cases[] = {
      {"exponential", [] { return std::make_shared<ExponentialDistribution>(2.0); }, 2.0, 4.0},
      {"normal", [] { return std::make_shared<NormalDistribution>(1.0, 4.0); }, 1.0, 4.0},
      {"log-normal", [] { return std::make_shared<LogNormalDistribution>(3.0, 2.0); }, 3.0, 2.0},
      {"table of a normal", [&] { return table(std::make_shared<NormalFunction>(-5.0, 0.25)); }, -5.0, 0.25},
      {"table of a uniform", [&] { return table(std::make_shared<UniformFunction>(2.0, 3.0)); }, 2.0, 3.0},
      {"table of a gamma",
       [&] {
         return table(std::make_shared<GammaFunction>(4.0, 2.0, kDomainIterations, kEpsilon, kMinIterations,
                                                      kMaxIterations));
       },
       4.0, 2.0},
      {"table of a modified exponential",
       [&] {
         return table(std::make_shared<ModifiedExponentialFunction>(1.0, 1.0, kDomainIterations, kEpsilon,
                                                                    kMinIterations, kMaxIterations));
       },
       1.0, 1.0},
  };
  for (const auto& c : cases) {
    const auto dist = c.make();
    Rand64 random(20240611);
    double xMin = 0.0;
    double xMax = 0.0;
    double mean = 0.0;
    double variance = 0.0;
    Statistics::SampleProbabilityDensityAmounts(xMin, xMax, mean, variance, *dist, random, 200000);
    const double sd = std::sqrt(c.variance);
    EXPECT_NEAR(mean, c.mean, 0.01 * sd) << c.name;
    EXPECT_NEAR(variance, c.variance, 0.02 * c.variance) << c.name;
    EXPECT_LE(xMin, mean);
    EXPECT_GE(xMax, mean);
    Rand64 again(20240611);
    EXPECT_DOUBLE_EQ(Statistics::CalcSampledAverage(*dist, again, 200000), mean) << c.name;
  }
}

// A mean far above the spread: the mean of squares minus the squared mean gave -836 for N(1e8, 1)
// and 0.855 for N(1e6, 1). The reference is a two-pass variance over the very same draws.
TEST(Distribution, SampledVarianceSurvivesALargeMean) {
  constexpr int kDraws = 1000000;
  for (double mean : {1e8, 1e6, 0.0}) {
    const NormalDistribution dist(mean, 1.0);
    Rand64 random(20240611);
    double average = 0.0;
    double variance = 0.0;
    Statistics::SampleProbabilityDensityAmounts(average, variance, dist, random, kDraws);

    Rand64 replay(20240611);
    std::vector<double> draws(kDraws);
    double sum = 0.0;
    for (double& d : draws) sum += d = dist.Sample(replay);
    const double twoPassMean = sum / kDraws;
    double squares = 0.0;
    for (double d : draws) squares += (d - twoPassMean) * (d - twoPassMean);
    EXPECT_EQ(average, twoPassMean) << mean;
    // Draws near 1e8 are themselves spaced 1.5e-8 apart; both ways agree to about that.
    EXPECT_NEAR(variance, squares / kDraws, 1e-8) << mean;
    EXPECT_NEAR(variance, 1.0, 0.01) << mean;
  }
}

}  // namespace
}  // namespace Dovra::Statistics
