/*
 * Evaluates the exponential density from one stored mean, given directly or taken from a
 * histogram; an empty histogram makes Evaluate return NaN.
 */
#include "statistics/ExponentialFunction.h"

#include "statistics/Histogram.h"

#include <cmath>

namespace Dovra::Statistics {

ExponentialFunction::ExponentialFunction(double average) : average(average) {}

ExponentialFunction::ExponentialFunction(const Histogram& histogram) : average(histogram.CalcAverage()) {}

double ExponentialFunction::Evaluate(double x) const { return std::exp(-x / average) / average; }

}  // namespace Dovra::Statistics
