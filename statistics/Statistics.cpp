#include "statistics/Statistics.h"

#include "statistics/Function.h"
#include "statistics/Integration.h"
#include "statistics/NumberText.h"
#include "statistics/Rand64.h"
#include "statistics/StatisticsError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Dovra::Statistics {
namespace {

// One end of the domain: walks from the hint in direction (-1 or +1) with doubling steps.
double SearchDomainEnd(const IFunction& func, int maxIteration, double epsilon, double direction) {
  double x = func.NonZeroHintX();
  if (maxIteration < 1) return x;
  const bool clampLow = direction < 0 && func.DomainPositive();
  double step = epsilon;
  for (int i = 0; i < maxIteration; ++i) {
    x += direction * step;
    if (clampLow && x < epsilon) return epsilon;
    const double y = func.Evaluate(x);
    if (std::isnan(y)) throw StatisticsError("func.Evaluate(" + FormatNumber(x) + ") is NaN");
    if (std::fabs(y) < epsilon) break;
    step *= 2.0;
  }
  return x;
}

// x * f(x) or x^2 * f(x), reporting f's domain hints.
Function Moment(const IFunction& func, int power) {
  return Function([&func, power](double x) { return (power == 1 ? x : x * x) * func.Evaluate(x); },
                  func.NonZeroHintX(), func.DomainPositive());
}

// Below this every non-integer double has a Gamma smaller than the smallest double: |Gamma(x)| =
// pi / (|sin(pi x)| Gamma(1 - x)), and even next to a pole |sin(pi x)| cannot fall below the spacing of
// the doubles there while Gamma(1 - x) exceeds 200!. Stopping here keeps the recurrence short.
constexpr double kGammaUnderflowBelow = -200.0;

struct SignedLog {
  double logAbs;
  bool negative;
};

// ln Gamma(s) for s > 1 from the integral of t^(s-1) e^-t. The integrand is evaluated as
// e^((s-1) ln t - t - peak), scaled by its value at its maximum t = s - 1: as a product t^(s-1) e^-t
// overflows times underflows (inf * 0) once t passes about 745, which happens for s of about 100,
// long before Gamma itself leaves the doubles at 171.6. Scaled, the integrand peaks at 1 for any s.
double LogGammaAboveOne(double s, int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                        int maxIntegrationIteration) {
  const double power = s - 1.0;
  const double peak = power * std::log(power) - power;
  const Function integrand([power, peak](double t) { return std::exp(power * std::log(t) - t - peak); },
                           std::max(power, 1.0), true);
  return peak + std::log(Statistics::IntegrateDistribution(integrand, domainEstimateIteration, epsilon,
                                                           minIntegrationIteration, maxIntegrationIteration));
}

// ln |Gamma(x)| and its sign: Gamma(x) = Gamma(s) / (x (x + 1) ... (s - 1)), s = x + n the first step of
// the recurrence above 1, so that the integrand is never singular at t = 0.
SignedLog SignedLogGamma(double x, int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                         int maxIntegrationIteration) {
  if (x <= 0.0 && x == std::floor(x)) throw StatisticsError("GammaFunction(" + FormatNumber(x) + ") is a pole");
  if (x < kGammaUnderflowBelow) {
    // Gamma is negative on (-1, 0), (-3, -2), ..., where floor(-x) is even.
    return {-std::numeric_limits<double>::infinity(), std::fmod(std::floor(-x), 2.0) == 0.0};
  }
  double s = x;
  double logDivisor = 0.0;
  bool negative = false;
  while (s <= 1.0) {
    logDivisor += std::log(std::fabs(s));
    negative = negative != (s < 0.0);
    s += 1.0;
  }
  return {LogGammaAboveOne(s, domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration) -
              logDivisor,
          negative};
}

}  // namespace

void Statistics::EstimateDistributionDomain(double& minX, double& maxX, const IFunction& func, int maxIteration,
                                            double epsilon) {
  minX = SearchDomainEnd(func, maxIteration, epsilon, -1.0);
  maxX = SearchDomainEnd(func, maxIteration, epsilon, +1.0);
}

double Statistics::IntegrateDistribution(const IFunction& func, int domainEstimateIteration, double epsilon,
                                         int minIntegrationIteration, int maxIntegrationIteration) {
  return Integration::IntegrateAdaptive(func, domainEstimateIteration, epsilon, minIntegrationIteration,
                                        maxIntegrationIteration);
}

double Statistics::CalcDistributionAverage(const IFunction& func, double xMin, double xMax, double epsilon,
                                           int minIntegrationIteration, int maxIntegrationIteration) {
  return Integration::IntegrateAdaptive(Moment(func, 1), xMin, xMax, minIntegrationIteration,
                                        maxIntegrationIteration, epsilon);
}

double Statistics::CalcDistributionAverage(const IFunction& func, int domainEstimateIteration, double epsilon,
                                           int minIntegrationIteration, int maxIntegrationIteration) {
  double xMin = 0.0;
  double xMax = 0.0;
  EstimateDistributionDomain(xMin, xMax, func, domainEstimateIteration, epsilon);
  return CalcDistributionAverage(func, xMin, xMax, epsilon, minIntegrationIteration, maxIntegrationIteration);
}

double Statistics::CalcDistributionSqAverage(const IFunction& func, double xMin, double xMax, double epsilon,
                                             int minIntegrationIteration, int maxIntegrationIteration) {
  return Integration::IntegrateAdaptive(Moment(func, 2), xMin, xMax, minIntegrationIteration,
                                        maxIntegrationIteration, epsilon);
}

double Statistics::CalcDistributionSqAverage(const IFunction& func, int domainEstimateIteration, double epsilon,
                                             int minIntegrationIteration, int maxIntegrationIteration) {
  double xMin = 0.0;
  double xMax = 0.0;
  EstimateDistributionDomain(xMin, xMax, func, domainEstimateIteration, epsilon);
  return CalcDistributionSqAverage(func, xMin, xMax, epsilon, minIntegrationIteration, maxIntegrationIteration);
}

double Statistics::CalcDistributionVariance(double& avg, const IFunction& func, int domainEstimateIteration,
                                            double epsilon, int minIntegrationIteration, int maxIntegrationIteration) {
  double xMin = 0.0;
  double xMax = 0.0;
  EstimateDistributionDomain(xMin, xMax, func, domainEstimateIteration, epsilon);
  avg = CalcDistributionAverage(func, xMin, xMax, epsilon, minIntegrationIteration, maxIntegrationIteration);
  const double sqAverage =
      CalcDistributionSqAverage(func, xMin, xMax, epsilon, minIntegrationIteration, maxIntegrationIteration);
  return sqAverage - avg * avg;
}

double Statistics::LogGammaFunction(double x, int domainEstimateIteration, double epsilon,
                                    int minIntegrationIteration, int maxIntegrationIteration) {
  return SignedLogGamma(x, domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration)
      .logAbs;
}

double Statistics::GammaFunction(double x, int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                                 int maxIntegrationIteration) {
  const SignedLog g =
      SignedLogGamma(x, domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration);
  const double magnitude = std::exp(g.logAbs);
  return g.negative ? -magnitude : magnitude;
}

void Statistics::CalcProbabilityDensityAmounts(double& area, double& xAverage, double& xVariance,
                                               const IFunction& func, double xMin, double xMax, int sampleCount) {
  const int n = std::max(sampleCount, 0);
  const double step = n > 1 ? (xMax - xMin) / (n - 1) : 0.0;
  std::vector<double> xs(n);
  std::vector<double> weights(n);  // trapezoid weight times f(x)
  for (int i = 0; i < n; ++i) {
    xs[i] = xMin + step * i;
    const double endWeight = (i == 0 || i == n - 1) ? 0.5 : 1.0;
    weights[i] = n > 1 ? endWeight * step * func.Evaluate(xs[i]) : 0.0;
  }
  double sum = 0.0;
  double first = 0.0;
  for (int i = 0; i < n; ++i) {
    sum += weights[i];
    first += xs[i] * weights[i];
  }
  area = sum;
  xAverage = first / area;
  double second = 0.0;
  for (int i = 0; i < n; ++i) second += (xs[i] - xAverage) * (xs[i] - xAverage) * weights[i];
  xVariance = second / area;
}

void Statistics::SampleProbabilityDensityAmounts(float& xAverage, float& xVariance, std::span<const float> samples,
                                                 int offset, int count) {
  if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > samples.size()) {
    throw std::out_of_range("SampleProbabilityDensityAmounts: " + std::to_string(count) + " samples from " +
                            std::to_string(offset) + " exceed " + std::to_string(samples.size()));
  }
  double sum = 0.0;
  double squares = 0.0;
  for (float v : samples.subspan(offset, count)) {
    sum += v;
    squares += static_cast<double>(v) * v;
  }
  const double mean = sum / count;
  xAverage = static_cast<float>(mean);
  xVariance = static_cast<float>(squares / count - mean * mean);
}

void Statistics::SampleProbabilityDensityAmounts(double& xMin, double& xMax, double& xAverage, double& xVariance,
                                                 const IDistribution& dist, Rand64& random, std::int64_t sampleCount) {
  xMin = std::numeric_limits<double>::max();
  xMax = -std::numeric_limits<double>::max();
  // The draws cannot be replayed for a second pass, so the spread is accumulated with Welford's
  // running mean: the mean of squares minus the squared mean cancels catastrophically once the mean
  // is large against the spread (N(1e8, 1) came out at -836). The mean itself stays the plain sum
  // over the count, the same figure CalcSampledAverage gives for the same draws.
  double sum = 0.0;
  double runningMean = 0.0;
  double squaredDeviations = 0.0;
  for (std::int64_t i = 0; i < sampleCount; ++i) {
    const double v = dist.Sample(random);
    xMin = std::min(xMin, v);
    xMax = std::max(xMax, v);
    sum += v;
    const double delta = v - runningMean;
    runningMean += delta / static_cast<double>(i + 1);
    squaredDeviations += delta * (v - runningMean);
  }
  const double n = static_cast<double>(sampleCount);
  xAverage = sum / n;
  xVariance = squaredDeviations / n;
}

void Statistics::SampleProbabilityDensityAmounts(double& xAverage, double& xVariance, const IDistribution& dist,
                                                 Rand64& random, std::int64_t sampleCount) {
  double xMin = 0.0;
  double xMax = 0.0;
  SampleProbabilityDensityAmounts(xMin, xMax, xAverage, xVariance, dist, random, sampleCount);
}

double Statistics::CalcSampledAverage(const IDistribution& dist, Rand64& random, std::int64_t sampleCount) {
  double sum = 0.0;
  for (std::int64_t i = 0; i < sampleCount; ++i) sum += dist.Sample(random);
  return sum / static_cast<double>(sampleCount);
}

}  // namespace Dovra::Statistics
