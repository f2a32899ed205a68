#pragma once
// A function of two variables, the shape the gradient-descent minimiser works on. Evaluate is not
// const: the fitting objectives keep the density they built last.

namespace Dovra::Statistics {

class IFunction2 {
 public:
  virtual ~IFunction2() = default;

  virtual double Evaluate(double x0, double x1) = 0;
  virtual void PartialDifferentiate(double& dx0, double& dx1, double x0, double x1, double epsilon) = 0;
};

}  // namespace Dovra::Statistics
