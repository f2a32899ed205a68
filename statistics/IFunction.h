#pragma once
// A function of one variable as the integration, sampling and domain search see it.

namespace Dovra::Statistics {

class IFunction {
 public:
  virtual ~IFunction() = default;

  virtual double Evaluate(double x) const = 0;
  // A point where the function is clearly non-zero; the domain search walks outward from here, so a
  // hint where the function vanishes collapses the domain to a point.
  virtual double NonZeroHintX() const = 0;
  // The function is only defined for x > 0; the domain search never goes below its epsilon.
  virtual bool DomainPositive() const = 0;
};

}  // namespace Dovra::Statistics
