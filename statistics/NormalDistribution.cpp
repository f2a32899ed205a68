/*
 * Turns two uniform draws into a standard normal value, then scales and shifts it by the
 * parameters held in the NormalFunction base.
 */
#include "statistics/NormalDistribution.h"

#include "statistics/Rand64.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Dovra::Statistics {

double NormalDistribution::Sample(Rand64& random) const { return Mu() + Sigma() * SampleStandard(random); }

double NormalDistribution::SampleStandard(Rand64& random) {
  double u1 = random.NextDouble();
  // Separate statements fix the order of the two draws, so a seed repeats its samples.
  const double u2 = random.NextDouble();
  if (u1 == 0.0) u1 = std::numeric_limits<double>::denorm_min();
  return std::sqrt(-2.0 * std::log(u1)) * std::sin(2.0 * std::numbers::pi * u2);
}

}  // namespace Dovra::Statistics
