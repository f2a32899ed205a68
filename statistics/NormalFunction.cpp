/*
 * Evaluates the normal density from a stored mean and standard deviation. The public constructors
 * all end in the one taking average and variance, so the square root and the log line happen there
 * once per object.
 */
#include "statistics/NormalFunction.h"

#include "engine/core/Log.h"
#include "statistics/Histogram.h"
#include "statistics/NumberText.h"

#include <cmath>
#include <utility>

namespace Dovra::Statistics {
namespace {

// sqrt(2 pi)
constexpr double kSqrtTwoPi = 2.5066282746310002;

std::pair<double, double> AverageAndVariance(const Histogram& histogram) {
  std::pair<double, double> moments;
  histogram.CalcAverageAndVariance(moments.first, moments.second);
  return moments;
}

}  // namespace

NormalFunction::NormalFunction(double average, double variance) : mu(average), sigma(std::sqrt(variance)) {
  engine::Log::Info("NormalDistribution: " + FormatNumber(average) + " " + FormatNumber(variance));
}

NormalFunction::NormalFunction(const Histogram& histogram) : NormalFunction(AverageAndVariance(histogram)) {}

// The pair lets the histogram constructor get both moments from one calculation before it
// delegates.
NormalFunction::NormalFunction(std::pair<double, double> averageAndVariance)
    : NormalFunction(averageAndVariance.first, averageAndVariance.second) {}

double NormalFunction::Evaluate(double x) const { return Density(x, mu, sigma); }

double NormalFunction::Density(double x, double mu, double sigma) {
  // Sigma must not be 0. One sigma from the mean z is 1, and the density is e^-0.5, about 0.607,
  // of its peak.
  const double z = (x - mu) / sigma;
  return std::exp(-0.5 * z * z) / (sigma * kSqrtTwoPi);
}

}  // namespace Dovra::Statistics
