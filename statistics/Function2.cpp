/*
 * Builds a gradient from three callback calls, sharing one base value between both quotients.
 */
#include "statistics/Function2.h"

#include <utility>

namespace Dovra::Statistics {

Function2::Function2(Callback func) : func(std::move(func)) {}

void Function2::PartialDifferentiate(double& dx0, double& dx1, double x0, double x1, double epsilon) {
  const double y = func(x0, x1);
  // For f = x0^2 at x0 = 3, epsilon 0.01 gives 6.01 rather than 6.
  dx0 = (func(x0 + epsilon, x1) - y) / epsilon;
  dx1 = (func(x0, x1 + epsilon) - y) / epsilon;
}

}  // namespace Dovra::Statistics
