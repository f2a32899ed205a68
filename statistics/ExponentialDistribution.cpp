/*
 * Draws from the exponential density by inverting its cumulative function: with average 2, a
 * uniform draw of 0.5 gives about 1.386.
 */
#include "statistics/ExponentialDistribution.h"

#include "statistics/Rand64.h"

#include <cmath>

namespace Dovra::Statistics {

double ExponentialDistribution::Sample(Rand64& random) const { return -Average() * std::log(1.0 - random.NextDouble()); }

}  // namespace Dovra::Statistics
