#pragma once
// The normal density with mean mu and standard deviation sigma.

#include "statistics/IFunction.h"

#include <utility>

namespace Dovra::Statistics {

class Histogram;

class NormalFunction : public IFunction {
 public:
  // mu = average, sigma = sqrt(variance); logs "NormalDistribution: <average> <variance>".
  NormalFunction(double average, double variance);
  // The same from the histogram's mean and variance.
  explicit NormalFunction(const Histogram& histogram);

  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return mu; }
  bool DomainPositive() const override { return false; }

  // The normal density at x for the given parameters; the log-normal density builds on it.
  static double Density(double x, double mu, double sigma);

  double Mu() const { return mu; }
  double Sigma() const { return sigma; }

 private:
  explicit NormalFunction(std::pair<double, double> averageAndVariance);

  double mu;
  double sigma;
};

}  // namespace Dovra::Statistics
