/*
 * Reduces either a mean and variance or a histogram to mu and sigma, which Evaluate then uses to
 * weigh ln x under a normal density.
 */
#include "statistics/LogNormalFunction.h"

#include "engine/core/Log.h"
#include "statistics/Histogram.h"
#include "statistics/NormalFunction.h"
#include "statistics/NumberText.h"

#include <cmath>

namespace Dovra::Statistics {
// Average 2 and variance 4 give mu = ln(4 / sqrt(8)) = 0.347 and sigma = sqrt(ln 2) = 0.833.
LogNormalFunction::LogNormalFunction(double average, double variance)
    : mu(std::log(average * average / std::sqrt(average * average + variance))),
      sigma(std::sqrt(std::log(variance / (average * average) + 1.0))),
      nonZeroHintX(average) {}

LogNormalFunction::LogNormalFunction(const Histogram& histogram) {
  double variance = 0.0;
  histogram.CalcLogAverageAndVariance(mu, variance);
  sigma = std::sqrt(variance);
  nonZeroHintX = std::exp(mu);
  engine::Log::Warning("LogNormalFunction average: " + FormatNumber(mu) + " E(X)=" + FormatNumber(std::exp(mu)) +
                       " variance: " + FormatNumber(variance) + " non0HintX:" + FormatNumber(nonZeroHintX));
}

// Dividing by x accounts for the change of variable from ln x to x; without it the area would not
// be 1.
double LogNormalFunction::Evaluate(double x) const { return NormalFunction::Density(std::log(x), mu, sigma) / x; }

}  // namespace Dovra::Statistics
