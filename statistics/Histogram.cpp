/*
 * Collects counted bins and derives range, mean and variance by walking them anew on each call, so
 * results follow later additions without any cached state.
 */
#include "statistics/Histogram.h"

#include "statistics/StatisticsError.h"

#include <cmath>
#include <limits>

namespace Dovra::Statistics {
namespace {

// Weighted mean and population variance of transform(binCenter).
template <typename Transform>
void WeightedMoments(const std::vector<HistogramEntry>& entries, Transform transform, double& average,
                     double& variance) {
  // Doubles keep the summed counts from overflowing a 32-bit integer.
  double sum = 0.0;
  double total = 0.0;
  for (const auto& e : entries) {
    sum += transform(e.binCenter) * e.count;
    total += e.count;
  }
  average = sum / total;
  // A second pass is needed because deviations are taken from the finished mean. Centres 1 and 4
  // with counts 3 and 1 give mean 1.75 and variance 6.75 / 4 = 1.6875.
  double squares = 0.0;
  for (const auto& e : entries) {
    const double d = transform(e.binCenter) - average;
    squares += d * d * e.count;
  }
  variance = squares / total;
}

}  // namespace

void Histogram::Add(double binCenter, std::int32_t count) {
  if (count < 1) return;
  // Equal centres stay separate entries; the weighted sums treat them like one merged bin.
  entries.push_back({binCenter, count});
}

void Histogram::CalcMinMax(double& min, double& max) const {
  min = std::numeric_limits<double>::max();
  max = -std::numeric_limits<double>::max();
  for (const auto& e : entries) {
    if (e.binCenter < min) min = e.binCenter;
    // Not an else branch: the first entry has to set both ends.
    if (e.binCenter > max) max = e.binCenter;
  }
}

double Histogram::CalcAverage() const {
  double sum = 0.0;
  double total = 0.0;
  for (const auto& e : entries) {
    sum += e.binCenter * e.count;
    total += e.count;
  }
  return sum / total;
}

void Histogram::CalcAverageAndVariance(double& average, double& variance) const {
  WeightedMoments(entries, [](double x) { return x; }, average, variance);
}

void Histogram::CalcLogAverageAndVariance(double& average, double& variance) const {
  for (const auto& e : entries) {
    // The negated comparison also rejects a NaN centre.
    if (!(e.binCenter > 0.0)) throw StatisticsError("binCenter must be positive.");
  }
  WeightedMoments(entries, [](double x) { return std::log(x); }, average, variance);
}

}  // namespace Dovra::Statistics
