#pragma once
// The exponential density (1/mu) e^(-x/mu) on x > 0.

#include "statistics/IFunction.h"

namespace Dovra::Statistics {

class Histogram;

class ExponentialFunction : public IFunction {
 public:
  explicit ExponentialFunction(double average);
  // mu = the histogram's mean.
  explicit ExponentialFunction(const Histogram& histogram);

  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return 0.0; }
  bool DomainPositive() const override { return true; }

  double Average() const { return average; }

 private:
  double average;
};

}  // namespace Dovra::Statistics
