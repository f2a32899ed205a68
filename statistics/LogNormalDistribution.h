#pragma once
// The log-normal density, sampled as e^(mu + sigma z).

#include "statistics/IDistribution.h"
#include "statistics/LogNormalFunction.h"

namespace Dovra::Statistics {

class LogNormalDistribution : public LogNormalFunction, public IDistribution {
 public:
  LogNormalDistribution(double average, double variance) : LogNormalFunction(average, variance) {}

  double Sample(Rand64& random) const override;
};

}  // namespace Dovra::Statistics
