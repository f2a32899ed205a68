#pragma once
// The gamma density with shape k and scale theta, matched to a mean and variance.

#include "statistics/IFunction.h"

namespace Dovra::Statistics {

class GammaFunction : public IFunction {
 public:
  // theta = variance / average, k = average / theta, normalization = 1 / (Gamma(k) theta^k) with Gamma
  // integrated numerically (Statistics::LogGammaFunction). Logs the parameters at error level.
  //
  // The density is evaluated in log space, e^(ln normalization + (k - 1) ln x - x / theta): for a large
  // shape Gamma(k) overflows (k = 200 needs 1e372) and x^(k-1) with it while e^(-x/theta) underflows,
  // so the plain product threw on the domain search's inf * 0 and gave 0 where the density is 1e-213.
  // Normalization() is the plain factor and may itself under- or overflow; Evaluate does not use it.
  GammaFunction(double average, double variance, int domainEstimateIteration, double epsilon,
                int minIntegrationIteration, int maxIntegrationIteration);

  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return k * theta; }
  bool DomainPositive() const override { return true; }

  double K() const { return k; }
  double Theta() const { return theta; }
  double Normalization() const { return normalization; }
  double LogNormalization() const { return logNormalization; }

 private:
  double k = 0.0;
  double theta = 0.0;
  double normalization = 0.0;
  double logNormalization = 0.0;
};

}  // namespace Dovra::Statistics
