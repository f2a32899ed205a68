/*
 * Turns one standard normal draw z into a log-normal sample; z = 0 gives e^mu, the median.
 */
#include "statistics/LogNormalDistribution.h"

#include "statistics/NormalDistribution.h"

#include <cmath>

namespace Dovra::Statistics {

double LogNormalDistribution::Sample(Rand64& random) const {
  return std::exp(Mu() + Sigma() * NormalDistribution::SampleStandard(random));
}

}  // namespace Dovra::Statistics
