#pragma once
// A two-variable objective given as a callback; its gradient is taken by forward differences.

#include "statistics/IFunction2.h"

#include <functional>

namespace Dovra::Statistics {

class Function2 : public IFunction2 {
 public:
  using Callback = std::function<double(double, double)>;

  explicit Function2(Callback func);

  double Evaluate(double x0, double x1) override { return func(x0, x1); }
  // dx0 = (f(x0 + epsilon, x1) - f(x0, x1)) / epsilon, and likewise for x1.
  void PartialDifferentiate(double& dx0, double& dx1, double x0, double x1, double epsilon) override;

 private:
  Callback func;
};

}  // namespace Dovra::Statistics
