#pragma once
// The normal density with Box-Muller sampling.

#include "statistics/IDistribution.h"
#include "statistics/NormalFunction.h"

namespace Dovra::Statistics {

class NormalDistribution : public NormalFunction, public IDistribution {
 public:
  NormalDistribution(double average, double variance) : NormalFunction(average, variance) {}

  // mu + sigma z.
  double Sample(Rand64& random) const override;

  // A standard normal draw from two uniforms: sqrt(-2 ln u1) sin(2 pi u2). Only the sine half is used
  // and nothing is cached, so each draw consumes exactly two steps of the generator; u1 = 0 becomes the
  // smallest positive double to keep the logarithm finite.
  static double SampleStandard(Rand64& random);
};

}  // namespace Dovra::Statistics
