/*
 * Turns a mean and variance into shape, scale and a log normalization once, in the constructor, so
 * that Evaluate only sums logarithms and takes a single exponential.
 */
#include "statistics/GammaFunction.h"

#include "engine/core/Log.h"
#include "statistics/NumberText.h"
#include "statistics/Statistics.h"

#include <cmath>

namespace Dovra::Statistics {

GammaFunction::GammaFunction(double average, double variance, int domainEstimateIteration, double epsilon,
                             int minIntegrationIteration, int maxIntegrationIteration)
    : theta(variance / average) {
  // Needs theta, and logGamma below needs k, so the order is fixed. Average 6 and variance 12 give
  // theta = 2, k = 3 and normalization 1 / (2 * 2^3) = 0.0625.
  k = average / theta;
  const double logGamma = Statistics::LogGammaFunction(k, domainEstimateIteration, epsilon, minIntegrationIteration,
                                                       maxIntegrationIteration);
  logNormalization = -(logGamma + k * std::log(theta));
  normalization = std::exp(logNormalization);
  engine::Log::Error("k=" + FormatNumber(k) + " theta=" + FormatNumber(theta) + " normalization=" +
                     FormatNumber(normalization) + " gamma=" + FormatNumber(std::exp(logGamma)));
}

double GammaFunction::Evaluate(double x) const {
  // k = 1 is the exponential density; skipping the power there keeps 0 * ln 0 from making x = 0 a NaN.
  const double logPower = k == 1.0 ? 0.0 : (k - 1.0) * std::log(x);
  // At x = 0 the logarithm is minus infinity, so k above 1 gives 0 and k below 1 gives infinity.
  return std::exp(logNormalization + logPower - x / theta);
}

}  // namespace Dovra::Statistics
