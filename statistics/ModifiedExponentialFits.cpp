// The two fitting objectives of ModifiedExponentialFunction.
#include "statistics/ModifiedExponentialFunction.h"

#include "statistics/Statistics.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Dovra::Statistics {
namespace {

// Finite on purpose: the difference of two refused values is 0, where two infinities would give
// NaN.
constexpr double kInvalid = std::numeric_limits<double>::max();

// Asked as "both above 0" so that a NaN parameter is refused as well.
bool ValidParameters(double a, double b) { return a > 0.0 && b > 0.0; }

// The six-argument constructor normalises, so the returned density already has its final C() and
// costs one numeric integration.
std::shared_ptr<ModifiedExponentialFunction> Build(double a, double b,
                                                   const ModifiedExponentialFunction::IntegrationSettings& s) {
  return std::make_shared<ModifiedExponentialFunction>(a, b, s.domainEstimateIteration, s.epsilon,
                                                       s.minIntegrationIteration, s.maxIntegrationIteration);
}

}  // namespace

ModifiedExponentialFunction::ErrorFunc::ErrorFunc(double average, double variance, int domainEstimateIteration,
                                                  double epsilon, int minIntegrationIteration,
                                                  int maxIntegrationIteration)
    : average(average),
      variance(variance),
      settings{domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration} {}

double ModifiedExponentialFunction::ErrorFunc::Evaluate(double a, double b) {
  if (!ValidParameters(a, b)) return kInvalid;
  // Replaced only for an accepted pair; after a refused pair LastFunc still holds the density of
  // an earlier call, or null if there was none.
  lastFunc = Build(a, b, settings);
  double mean = 0.0;
  const double var =
      Statistics::CalcDistributionVariance(mean, *lastFunc, settings.domainEstimateIteration, settings.epsilon,
                                           settings.minIntegrationIteration, settings.maxIntegrationIteration);
  // The + 1 keeps both quotients finite for a target of 0. With average 2 and a trial mean of 2.3
  // the error is 0.3 / 3 = 0.1, which adds 0.01 to the sum.
  const double meanError = (mean - average) / (average + 1.0);
  const double varError = (var - variance) / (variance + 1.0);
  return meanError * meanError + varError * varError;
}

void ModifiedExponentialFunction::ErrorFunc::PartialDifferentiate(double& da, double& db, double a, double b,
                                                                  double epsilon) {
  // The three evaluations leave LastFunc at the last shifted pair that was accepted, normally (a,
  // b + epsilon), not at (a, b). Call Evaluate(a, b) again before using LastFunc for that point.
  const double y = Evaluate(a, b);
  da = (Evaluate(a + epsilon, b) - y) / epsilon;
  db = (Evaluate(a, b + epsilon) - y) / epsilon;
}

ModifiedExponentialFunction::LikelihoodFunc::LikelihoodFunc(Histogram histogram, int domainEstimateIteration,
                                                            double epsilon, int minIntegrationIteration,
                                                            int maxIntegrationIteration)
    : histogram(std::move(histogram)),
      settings{domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration} {}

double ModifiedExponentialFunction::LikelihoodFunc::Evaluate(double a, double b) {
  if (!ValidParameters(a, b)) return kInvalid;
  lastFunc = Build(a, b, settings);
  double logSum = 0.0;
  double total = 0.0;
  for (const auto& e : histogram.Entries()) {
    // Summing logarithms directly keeps far bins finite: for (a x)^b = 800 the density underflows
    // to 0 and its logarithm would be minus infinity, while this term is just -800 per count.
    logSum += e.count * lastFunc->EvaluateLogVariablePart(e.binCenter);
    total += e.count;
  }
  // ln c is the same for each bin, so it is added once, weighted by the total count.
  return -(logSum + total * std::log(lastFunc->C()));
}

void ModifiedExponentialFunction::LikelihoodFunc::PartialDifferentiate(double& da, double& db, double a, double b,
                                                                       double epsilon) {
  // The two points of each difference lie 2h = epsilon apart, hence the division by epsilon and
  // not by h. Four densities are built per call, and LastFunc ends on a shifted one.
  const double h = epsilon * 0.5;
  da = (Evaluate(a + h, b) - Evaluate(a - h, b)) / epsilon;
  db = (Evaluate(a, b + h) - Evaluate(a, b - h)) / epsilon;
}

}  // namespace Dovra::Statistics
