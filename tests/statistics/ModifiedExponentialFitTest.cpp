/*
 * Fits the two parameters of a density in two ways, from a mean and variance and from a histogram
 * by maximum likelihood, and checks that known parameters come back. The tests build a density,
 * derive its moments or draw samples from it, and hand those to the fitting constructors. The
 * later tests call the objectives behind the fits directly and map the moment error over a grid.
 */
#include "statistics/ModifiedExponentialFunction.h"

#include "engine/core/Log.h"
#include "statistics/Distribution.h"
#include "statistics/Histogram.h"
#include "statistics/Rand64.h"
#include "statistics/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Dovra::Statistics {
namespace {

// The same integration settings serve both to produce the target moments and to fit them, so both
// sides carry the same numerical error and the tight tolerances below can hold.
constexpr int kDomainIterations = 64;
constexpr double kEpsilon = 1e-7;
constexpr int kMinIterations = 4;
constexpr int kMaxIterations = 20;
// The value the objectives return for parameters they refuse. It is finite yet larger than any
// usable error, so a search for the minimum passes over it.
constexpr double kInvalid = std::numeric_limits<double>::max();

struct Parameters {
  double a;
  double b;
};

// Both results come from one call: the variance is returned and the mean is written through its
// first argument.
void MomentsOf(Parameters p, double& mean, double& variance) {
  const ModifiedExponentialFunction f(p.a, p.b, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
  variance = Statistics::CalcDistributionVariance(mean, f, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
}

TEST(ModifiedExponentialFit, MomentFitRecoversTheParametersOfItsOwnMoments) {
  for (const Parameters p : {Parameters{0.5, 1.5}, Parameters{2.0, 0.8}, Parameters{0.25, 2.0}}) {
    double mean = 0.0;
    double variance = 0.0;
    MomentsOf(p, mean, variance);
    const ModifiedExponentialFunction fit(mean, variance, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations,
                                          200, 20, 1.0);
    EXPECT_NEAR(fit.A(), p.a, 0.01 * p.a) << p.a << " " << p.b;
    EXPECT_NEAR(fit.B(), p.b, 0.01 * p.b) << p.a << " " << p.b;
    // The fitted density has to be normalised as well, which matching A and B alone would not
    // show.
    EXPECT_NEAR(Statistics::IntegrateDistribution(fit, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations),
                1.0, 1e-6);
  }
}

// The descent is slow along the error's valley: from exact moments the fit of (1, 2.5) needs about
// 1500 outer steps (200 stop at (1.0087, 2.438)). A cap of 2000 converges, and a far larger cap
// changes nothing because the descent ends at its fixed point.
TEST(ModifiedExponentialFit, MomentFitConvergesWithinTheRecommendedCap) {
  const Parameters p{1.0, 2.5};
  double mean = 0.0;
  double variance = 0.0;
  MomentsOf(p, mean, variance);
  const ModifiedExponentialFunction fit(mean, variance, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations,
                                        2000, 20, 1.0);
  EXPECT_NEAR(fit.A(), p.a, 1e-6);
  EXPECT_NEAR(fit.B(), p.b, 1e-6);
  const ModifiedExponentialFunction longer(mean, variance, kDomainIterations, kEpsilon, kMinIterations,
                                           kMaxIterations, 1000000, 20, 1.0);
  // Exact equality is intended: a descent that has reached its fixed point returns the same bits
  // under any larger cap.
  EXPECT_EQ(longer.A(), fit.A());
  EXPECT_EQ(longer.B(), fit.B());
}

// Bins draws of the density into a histogram of the given bin width.
Histogram SampleHistogram(Parameters p, double binWidth, int draws) {
  const Distribution d(
      std::make_shared<ModifiedExponentialFunction>(p.a, p.b, kDomainIterations, kEpsilon, kMinIterations,
                                                    kMaxIterations),
      kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
  std::vector<int> counts;
  // The fixed seed makes the counts, and with them the fit tolerances, repeatable from run to run.
  Rand64 random(31337);
  for (int i = 0; i < draws; ++i) {
    // The cast truncates, so bin i covers draws from i * binWidth up to but excluding (i + 1) *
    // binWidth. At width 0.02 a draw of 0.05 falls into bin 2. This relies on draws not being
    // negative.
    const auto bin = static_cast<std::size_t>(d.Sample(random) / binWidth);
    // The largest draw is not known beforehand, so the table grows on demand and the new bins
    // start at 0.
    if (bin >= counts.size()) counts.resize(bin + 1, 0);
    ++counts[bin];
  }
  Histogram h;
  // Centres lie half a width inside their bin, so the first is 0.01 at width 0.02 and stays
  // positive. Bins that drew nothing are dropped by Add.
  for (std::size_t i = 0; i < counts.size(); ++i) h.Add((i + 0.5) * binWidth, counts[i]);
  return h;
}

TEST(ModifiedExponentialFit, LikelihoodFitRecoversTheParametersOfItsSamples) {
  // The capture has to exist before the fit is constructed, because the constructor writes the
  // line checked at the end.
  engine::LogCapture log;
  const Parameters p{0.5, 1.5};
  const Histogram h = SampleHistogram(p, 0.02, 100000);
  const ModifiedExponentialFunction fit(h, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations, 100, 16, 1e-5);
  EXPECT_NEAR(fit.A(), p.a, 0.02 * p.a);
  EXPECT_NEAR(fit.B(), p.b, 0.02 * p.b);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "mExF: "));
}

TEST(ModifiedExponentialFit, HistogramFitSearchesTheGridOfTheGivenBroadSteps) {
  const Histogram h = SampleHistogram({0.5, 1.5}, 0.02, 20000);
  // The search starts at a = 1 / mean and b = 1, the exponential density with the histogram's
  // mean. Grid indexes below are counted from this point.
  const double startA = 1.0 / h.CalcAverage();
  // No descent steps: the result is the best broad-phase grid point.
  const ModifiedExponentialFunction custom(h, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations, 0, 0, 1.0,
                                           0.13, 0.37);
  // Converts the fitted values back into grid steps from the start. A result on the grid gives
  // whole numbers up to rounding.
  const double i = (custom.A() - startA) / 0.13;
  const double j = (custom.B() - 1.0) / 0.37;
  EXPECT_NEAR(i, std::round(i), 1e-9);
  EXPECT_NEAR(j, std::round(j), 1e-9);
  // The start itself has index 0 on any grid, so without this check a search that never moved
  // would pass.
  EXPECT_NE(std::round(j), 0.0) << "the search left the start";
  // One custom step in b is 0.37 / 0.05 = 7.4 default steps, which is 0.4 away from a whole
  // number.
  const double onDefault = (custom.B() - 1.0) / 0.05;
  EXPECT_GT(std::fabs(onDefault - std::round(onDefault)), 0.1) << "not the default grid";

  const ModifiedExponentialFunction defaults(h, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations, 0, 0, 1.0);
  const double defaultI = (defaults.A() - startA) / 0.1;
  const double defaultJ = (defaults.B() - 1.0) / 0.05;
  EXPECT_NEAR(defaultI, std::round(defaultI), 1e-9);
  EXPECT_NEAR(defaultJ, std::round(defaultJ), 1e-9);
}

TEST(ModifiedExponentialFit, ObjectivesRefuseNonPositiveParameters) {
  ModifiedExponentialFunction::ErrorFunc error(2.0, 4.0, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
  Histogram h;
  h.Add(1.0, 3);
  ModifiedExponentialFunction::LikelihoodFunc likelihood(h, kDomainIterations, kEpsilon, kMinIterations,
                                                         kMaxIterations);
  EXPECT_LT(error.Evaluate(0.5, 1.0), 1e-9) << "the exponential density of mean 2 matches exactly";
  EXPECT_TRUE(std::isfinite(likelihood.Evaluate(0.5, 1.0)));
  const auto lastError = error.LastFunc();
  const auto lastLikelihood = likelihood.LastFunc();
  ASSERT_TRUE(lastError);
  EXPECT_EQ(lastError->A(), 0.5);
  // NaN compares false with 0, so the refusal must also catch values that are neither positive nor
  // non-positive.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Parameters p : {Parameters{0.0, 1.0}, Parameters{1.0, 0.0}, Parameters{-1.0, 2.0}, Parameters{nan, 1.0},
                             Parameters{1.0, nan}}) {
    EXPECT_EQ(error.Evaluate(p.a, p.b), kInvalid) << p.a << " " << p.b;
    EXPECT_EQ(likelihood.Evaluate(p.a, p.b), kInvalid) << p.a << " " << p.b;
  }
  // Compares pointers, not values: the objective must still hold the very same density object
  // after the refused calls.
  EXPECT_EQ(error.LastFunc(), lastError) << "a refused point keeps the last density";
  EXPECT_EQ(likelihood.LastFunc(), lastLikelihood);
}

TEST(ModifiedExponentialFit, LikelihoodIsTheNegativeLogOfTheDensityAtTheBins) {
  Histogram h;
  h.Add(0.5, 2);
  h.Add(3.0, 1);
  ModifiedExponentialFunction::LikelihoodFunc likelihood(h, kDomainIterations, kEpsilon, kMinIterations,
                                                         kMaxIterations);
  const double value = likelihood.Evaluate(0.8, 1.3);
  // This refers to the density the objective keeps for its latest point, so it is read before the
  // calls below evaluate other points.
  const auto& f = *likelihood.LastFunc();
  // Each bin counts as often as it was observed, hence the factor 2 for the bin at 0.5.
  EXPECT_NEAR(value, -(2.0 * std::log(f.Evaluate(0.5)) + std::log(f.Evaluate(3.0))), 1e-9);
  double da = 0.0;
  double db = 0.0;
  likelihood.PartialDifferentiate(da, db, 0.8, 1.3, 1e-4);
  // The reference slope is a central difference with a step ten times smaller than the one given
  // to PartialDifferentiate, so the two estimates do not share sample points.
  const double h2 = 1e-5;
  EXPECT_NEAR(da, (likelihood.Evaluate(0.8 + h2, 1.3) - likelihood.Evaluate(0.8 - h2, 1.3)) / (2 * h2), 1e-3);
  EXPECT_NEAR(db, (likelihood.Evaluate(0.8, 1.3 + h2) - likelihood.Evaluate(0.8, 1.3 - h2)) / (2 * h2), 1e-3);
}

TEST(ModifiedExponentialFit, PlotErrorMapsTheCentredGrid) {
  // The exponential density of mean 2: the grid centre (0.5, 1) matches exactly.
  const double mean = 2.0;
  const double variance = 4.0;

  double minError = 0.0;
  double bestA = 0.0;
  double bestB = 0.0;
  // The old entry shows that PlotError replaces the contents instead of appending to them.
  std::vector<double> errors{42.0};
  auto best = ModifiedExponentialFunction::PlotError(minError, bestA, bestB, errors, mean, variance, kDomainIterations,
                                                     kEpsilon, kMinIterations, kMaxIterations, 3, 0.5, 0.25);
  ASSERT_EQ(errors.size(), 9u);
  EXPECT_EQ(errors[0], kInvalid) << "a = 1/2 - 0.5 = 0 is refused";
  EXPECT_EQ(errors[1], kInvalid);
  EXPECT_EQ(errors[2], kInvalid);
  // The table runs through b fastest: a takes 0, 0.5 and 1, b takes 0.75, 1 and 1.25, so entries 0
  // to 2 share a = 0 and entry 4 is the centre.
  EXPECT_EQ(minError, errors[4]);
  EXPECT_LT(minError, 1e-9);
  EXPECT_EQ(bestA, 0.5);
  EXPECT_EQ(bestB, 1.0);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->A(), bestA);
  EXPECT_EQ(best->B(), bestB);

  // An even grid straddles the centre.
  ModifiedExponentialFunction::PlotError(minError, bestA, bestB, errors, mean, variance, kDomainIterations, kEpsilon,
                                         kMinIterations, kMaxIterations, 2, 0.1, 0.1);
  ASSERT_EQ(errors.size(), 4u);
  // Two points 0.1 apart put a at 0.45 and 0.55 and b at 0.95 and 1.05. Whichever wins, it is half
  // a step from the centre.
  EXPECT_NEAR(std::fabs(bestA - 0.5), 0.05, 1e-12);
  EXPECT_NEAR(std::fabs(bestB - 1.0), 0.05, 1e-12);

  // An empty grid evaluates nothing, yet the outputs left from the call above must be reset and no
  // density returned.
  best = ModifiedExponentialFunction::PlotError(minError, bestA, bestB, errors, mean, variance, kDomainIterations,
                                                kEpsilon, kMinIterations, kMaxIterations, 0, 0.1, 0.1);
  EXPECT_FALSE(best);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(minError, kInvalid);
  EXPECT_EQ(bestA, 0.0);
  EXPECT_EQ(bestB, 0.0);
}

}  // namespace
}  // namespace Dovra::Statistics
