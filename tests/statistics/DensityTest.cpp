/*
 * Checks the probability densities against closed forms and against numerical integration. Each
 * density is built from a mean and variance, from its own parameters or from a histogram.
 * Statistics then integrates it over its domain to recover the total mass, the mean and the
 * variance. The remaining tests compare single values, large gamma shapes and the partial
 * derivatives of the modified exponential with references computed independently, and read the log
 * for the messages that constructors write.
 */
#include "engine/core/Log.h"
#include "statistics/ExponentialFunction.h"
#include "statistics/GammaFunction.h"
#include "statistics/Histogram.h"
#include "statistics/LogNormalFunction.h"
#include "statistics/ModifiedExponentialFunction.h"
#include "statistics/NormalFunction.h"
#include "statistics/Statistics.h"
#include "statistics/UniformFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Dovra::Statistics {
namespace {

// These four values go to every integration and to the densities that integrate in their
// constructors, so all results are held to the same accuracy.
constexpr int kDomainIterations = 64;
constexpr double kEpsilon = 1e-9;
constexpr int kMinIterations = 4;
constexpr int kMaxIterations = 22;

TEST(UniformFunction, IsZeroExactlyAtBothEnds) {
  const UniformFunction f(2.0, 3.0);  // width sqrt(12 * 3) = 6 around 2
  EXPECT_DOUBLE_EQ(f.Min(), -1.0);
  EXPECT_DOUBLE_EQ(f.Max(), 5.0);
  EXPECT_EQ(f.NonZeroHintX(), 2.0);
  struct Case {
    double x;
    double y;
  };
  // The height is 1 / width = 1/6. Both ends belong to the outside, so the density is 0 at 5 but
  // still 1/6 at 4.9999; the comparison is exact because no rounding is allowed to blur the edge.
  for (const Case& c : {Case{f.Min(), 0.0}, Case{f.Max(), 0.0}, Case{2.0, 1.0 / 6.0}, Case{-1.0001, 0.0},
                        Case{4.9999, 1.0 / 6.0}, Case{7.0, 0.0}}) {
    EXPECT_EQ(f.Evaluate(c.x), c.y) << "x=" << c.x;
  }
}

TEST(Densities, HistogramConstructorsTakeTheHistogramsMoments) {
  engine::LogCapture log;
  Histogram h;
  h.Add(std::exp(1.0), 1);
  h.Add(std::exp(3.0), 1);

  const LogNormalFunction logNormal(h);
  // The logarithms of the two samples are 1 and 3: their mean is 2 and their variance (1 + 1) / 2
  // = 1, divided by the count and not by the count less one.
  EXPECT_NEAR(logNormal.Mu(), 2.0, 1e-12);
  EXPECT_NEAR(logNormal.Sigma(), 1.0, 1e-12);
  EXPECT_NEAR(logNormal.NonZeroHintX(), std::exp(2.0), 1e-9);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "LogNormalFunction average: 2 E(X)="));

  const NormalFunction normal(h);
  EXPECT_NEAR(normal.Mu(), (std::exp(1.0) + std::exp(3.0)) / 2.0, 1e-12);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "NormalDistribution: "));

  const UniformFunction uniform(h);
  // The ends are the smallest and largest samples. Ends derived from the variance, as in the
  // constructor with two numbers, would lie further apart: about 30.1 instead of 17.4.
  EXPECT_EQ(uniform.Min(), std::exp(1.0));
  EXPECT_EQ(uniform.Max(), std::exp(3.0));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "UD: "));

  EXPECT_NEAR(ExponentialFunction(h).Average(), normal.Mu(), 1e-12);
}

// Every density built from a mean and variance must integrate to 1 and reproduce them.
TEST(Densities, IntegratedMomentsMatchTheParameters) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IFunction>()> make;
    double mean;
    double variance;
    double tolerance;
  };
  // The uniform density has a looser tolerance because it jumps at its ends, which numerical
  // integration resolves poorly. The modified exponential with b = 1 is a plain exponential of
  // rate 0.5, hence mean 2 and variance 4.
  const Case cases[] = {
      {"exponential", [] { return std::make_shared<ExponentialFunction>(2.0); }, 2.0, 4.0, 1e-5},
      {"normal", [] { return std::make_shared<NormalFunction>(1.0, 4.0); }, 1.0, 4.0, 1e-5},
      {"log-normal", [] { return std::make_shared<LogNormalFunction>(3.0, 2.0); }, 3.0, 2.0, 1e-5},
      {"gamma",
       [] {
         return std::make_shared<GammaFunction>(4.0, 2.0, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
       },
       4.0, 2.0, 1e-5},
      {"uniform", [] { return std::make_shared<UniformFunction>(2.0, 3.0); }, 2.0, 3.0, 1e-3},
      {"modified exponential b=1",
       [] {
         return std::make_shared<ModifiedExponentialFunction>(0.5, 1.0, kDomainIterations, kEpsilon, kMinIterations,
                                                              kMaxIterations);
       },
       2.0, 4.0, 1e-5},
  };
  for (const auto& c : cases) {
    const auto f = c.make();
    EXPECT_NEAR(Statistics::IntegrateDistribution(*f, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations),
                1.0, c.tolerance)
        << c.name;
    // The call fills in the mean as well as returning the variance.
    double mean = 0.0;
    const double variance = Statistics::CalcDistributionVariance(mean, *f, kDomainIterations, kEpsilon,
                                                                 kMinIterations, kMaxIterations);
    // The tolerance is relative to the expected value, so a case with mean 0 would demand exact
    // equality.
    EXPECT_NEAR(mean, c.mean, c.tolerance * c.mean) << c.name;
    EXPECT_NEAR(variance, c.variance, c.tolerance * c.variance) << c.name;
  }
}

// Shapes of 200 and 1000 threw from the domain search (inf * 0 in the density) and would have
// evaluated to 0 everywhere: Gamma(200) alone is 1e372.
TEST(Densities, LargeGammaShapesAreEvaluatedInLogSpace) {
  engine::LogCapture log;
  for (double k : {200.0, 1000.0}) {
    // Shape is mean^2 / variance = k and scale is variance / mean = 1, so the scale adds nothing
    // to the log normalization and -lgamma(k) is left.
    const GammaFunction f(k, k, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);  // theta = 1
    EXPECT_DOUBLE_EQ(f.K(), k);
    EXPECT_NEAR(f.LogNormalization(), -std::lgamma(k), 1e-9 * std::lgamma(k));
    EXPECT_NEAR(Statistics::IntegrateDistribution(f, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations),
                1.0, 1e-8)
        << "k=" << k;
  }
  struct Case {
    double k;
    double x;
  };
  // The modes, flanks and far tails (6.6 for k = 200 is near 1e-213).
  for (const Case& c : {Case{200.0, 199.0}, Case{200.0, 100.0}, Case{200.0, 6.6}, Case{1000.0, 999.0},
                        Case{1000.0, 500.0}, Case{1000.0, 350.0}}) {
    const GammaFunction f(c.k, c.k, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    // The reference is summed as logarithms and exponentiated once, because the separate factors
    // would overflow or underflow a double.
    const double exact = std::exp((c.k - 1.0) * std::log(c.x) - c.x - std::lgamma(c.k));
    ASSERT_GT(exact, 0.0);
    // The ratio is compared, not the difference: a value near 1e-213 would pass any absolute
    // tolerance even if it came out as 0.
    EXPECT_NEAR(f.Evaluate(c.x) / exact, 1.0, 1e-8) << "k=" << c.k << " x=" << c.x;
  }
  EXPECT_NEAR(std::log10(GammaFunction(200.0, 200.0, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations)
                             .Evaluate(6.6)),
              -213.0, 1.0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "k=200 theta=1 normalization="));
}

TEST(ModifiedExponentialFunction, LogPartialDerivativesMatchTheLogPart) {
  const ModifiedExponentialFunction f(0.7, 1.8, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
  // Central differences: the step is small enough for the error of order h^2 to vanish and large
  // enough for rounding, divided by 2h, to stay well below the tolerance of 1e-6.
  const double h = 1e-6;
  for (double x : {0.2, 1.0, 3.5}) {
    const ModifiedExponentialFunction aUp(0.7 + h, 1.8, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    const ModifiedExponentialFunction aDown(0.7 - h, 1.8, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    const ModifiedExponentialFunction bUp(0.7, 1.8 + h, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    const ModifiedExponentialFunction bDown(0.7, 1.8 - h, kDomainIterations, kEpsilon, kMinIterations, kMaxIterations);
    // The derivatives cover only the part that varies with x. The constant C also depends on a and
    // b, so differences of the full log density would not match.
    EXPECT_NEAR(f.EvaluateLogPartialDerivativeA(x),
                (aUp.EvaluateLogVariablePart(x) - aDown.EvaluateLogVariablePart(x)) / (2 * h), 1e-6)
        << x;
    EXPECT_NEAR(f.EvaluateLogPartialDerivativeB(x),
                (bUp.EvaluateLogVariablePart(x) - bDown.EvaluateLogVariablePart(x)) / (2 * h), 1e-6)
        << x;
    // This ties the two halves together: the log density is log C plus the variable part.
    EXPECT_NEAR(std::log(f.Evaluate(x)), std::log(f.C()) + f.EvaluateLogVariablePart(x), 1e-12);
  }
}

}  // namespace
}  // namespace Dovra::Statistics
