#pragma once
// The log-normal density: ln x is normal with mu and sigma.

#include "statistics/IFunction.h"

namespace Dovra::Statistics {

class Histogram;

class LogNormalFunction : public IFunction {
 public:
  // Matches the mean m = average and variance v of the density itself: mu = ln(m^2 / sqrt(m^2 + v)),
  // sigma = sqrt(ln(v / m^2 + 1)); the domain search starts at m.
  LogNormalFunction(double average, double variance);
  // mu and sigma^2 are the mean and variance of ln(binCenter); the search starts at e^mu. Logs a
  // warning with the fitted values. Throws StatisticsError when a bin centre is not positive.
  explicit LogNormalFunction(const Histogram& histogram);

  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return nonZeroHintX; }
  bool DomainPositive() const override { return true; }

  double Mu() const { return mu; }
  double Sigma() const { return sigma; }

 private:
  double mu = 0.0;
  double sigma = 0.0;
  double nonZeroHintX = 0.0;
};

}  // namespace Dovra::Statistics
