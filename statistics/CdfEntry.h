#pragma once
// One point of a cumulative table: the integral of a density from the start of its domain up to x.

namespace Dovra::Statistics {

struct CdfEntry {
  double x = 0.0;
  double cdf = 0.0;
};

}  // namespace Dovra::Statistics
