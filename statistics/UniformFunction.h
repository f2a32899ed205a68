#pragma once
// The uniform density on the open interval (min, max).

#include "statistics/IFunction.h"

namespace Dovra::Statistics {

class Histogram;

class UniformFunction : public IFunction {
 public:
  // min and max are the outermost bin centres. Logs "UD: <min> <max>".
  explicit UniformFunction(const Histogram& histogram);
  // The interval centred on average whose variance (max - min)^2 / 12 equals variance. Logs the same.
  UniformFunction(double average, double variance);

  // 1 / (max - min) strictly inside, 0 at both ends and outside.
  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return nonZeroHintX; }
  bool DomainPositive() const override { return false; }

  double Min() const { return min; }
  double Max() const { return max; }

 private:
  void LogRange() const;

  double min = 0.0;
  double max = 0.0;
  double nonZeroHintX = 0.0;
};

}  // namespace Dovra::Statistics
