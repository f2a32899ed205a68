#pragma once
// A density or integrand given as a plain callback, with its domain hints stated by the caller.

#include "statistics/IFunction.h"

#include <functional>

namespace Dovra::Statistics {

class Function : public IFunction {
 public:
  using Callback = std::function<double(double)>;

  Function(Callback func, double nonZeroHintX, bool domainPositive);

  double Evaluate(double x) const override { return func(x); }
  double NonZeroHintX() const override { return nonZeroHintX; }
  bool DomainPositive() const override { return domainPositive; }

 private:
  Callback func;
  double nonZeroHintX;
  bool domainPositive;
};

}  // namespace Dovra::Statistics
