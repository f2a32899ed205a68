#include "statistics/GammaFunction.h"

#include "engine/core/Log.h"
#include "statistics/NumberText.h"
#include "statistics/Statistics.h"

#include <cmath>

namespace Dovra::Statistics {

GammaFunction::GammaFunction(double average, double variance, int domainEstimateIteration, double epsilon,
                             int minIntegrationIteration, int maxIntegrationIteration)
    : theta(variance / average) {
  k = average / theta;
  const double gamma =
      Statistics::GammaFunction(k, domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration);
  normalization = 1.0 / (gamma * std::pow(theta, k));
  engine::Log::Error("k=" + FormatNumber(k) + " theta=" + FormatNumber(theta) + " normalization=" +
                     FormatNumber(normalization) + " gamma=" + FormatNumber(gamma));
}

double GammaFunction::Evaluate(double x) const { return normalization * std::pow(x, k - 1.0) * std::exp(-x / theta); }

}  // namespace Dovra::Statistics
