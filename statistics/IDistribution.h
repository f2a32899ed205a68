#pragma once
// Something that draws samples; the caller's generator carries all the randomness, so a fixed seed
// reproduces a run.

namespace Dovra::Statistics {

class Rand64;

class IDistribution {
 public:
  virtual ~IDistribution() = default;

  virtual double Sample(Rand64& random) const = 0;
};

}  // namespace Dovra::Statistics
