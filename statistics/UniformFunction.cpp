/*
 * Both constructors reduce their input to an interval and a midpoint hint for the domain search
 * and log the interval; Evaluate then reads only the interval.
 */
#include "statistics/UniformFunction.h"

#include "engine/core/Log.h"
#include "statistics/Histogram.h"
#include "statistics/NumberText.h"

#include <cmath>

namespace Dovra::Statistics {

UniformFunction::UniformFunction(const Histogram& histogram) {
  histogram.CalcMinMax(min, max);
  nonZeroHintX = (min + max) * 0.5;
  LogRange();
}

// Average 5 and variance 3 give sqrt(36) = 6, hence min 2 and max 8. max is computed from min, so
// min must stay declared before it.
UniformFunction::UniformFunction(double average, double variance)
    : min(average - 0.5 * std::sqrt(12.0 * variance)), max(2.0 * average - min), nonZeroHintX(average) {
  LogRange();
}

// When min equals max no x passes the test, so the division by zero is not reached.
double UniformFunction::Evaluate(double x) const { return (min < x && x < max) ? 1.0 / (max - min) : 0.0; }

void UniformFunction::LogRange() const { engine::Log::Info("UD: " + FormatNumber(min) + " " + FormatNumber(max)); }

}  // namespace Dovra::Statistics
