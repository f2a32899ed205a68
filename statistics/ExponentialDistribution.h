#pragma once
// The exponential density with direct sampling by its inverse cumulative function.

#include "statistics/ExponentialFunction.h"
#include "statistics/IDistribution.h"

namespace Dovra::Statistics {

class ExponentialDistribution : public ExponentialFunction, public IDistribution {
 public:
  explicit ExponentialDistribution(double average) : ExponentialFunction(average) {}

  // -mu ln(1 - u); u < 1, so the logarithm stays finite.
  double Sample(Rand64& random) const override;
};

}  // namespace Dovra::Statistics
