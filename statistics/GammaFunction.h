#pragma once
// The gamma density with shape k and scale theta, matched to a mean and variance.

#include "statistics/IFunction.h"

namespace Dovra::Statistics {

class GammaFunction : public IFunction {
 public:
  // theta = variance / average, k = average / theta, normalization = 1 / (Gamma(k) theta^k) with Gamma
  // integrated numerically by Statistics::GammaFunction. Logs the parameters at error level.
  GammaFunction(double average, double variance, int domainEstimateIteration, double epsilon,
                int minIntegrationIteration, int maxIntegrationIteration);

  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return k * theta; }
  bool DomainPositive() const override { return true; }

  double K() const { return k; }
  double Theta() const { return theta; }
  double Normalization() const { return normalization; }

 private:
  double k = 0.0;
  double theta = 0.0;
  double normalization = 0.0;
};

}  // namespace Dovra::Statistics
