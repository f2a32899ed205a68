#include "statistics/Distribution.h"

#include "engine/core/Log.h"
#include "statistics/Integration.h"
#include "statistics/NumberText.h"
#include "statistics/Rand64.h"
#include "statistics/Statistics.h"

#include <algorithm>
#include <utility>

namespace Dovra::Statistics {

Distribution::Distribution(std::shared_ptr<const IFunction> function, int domainEstimateIteration, double epsilon,
                           int minIntegrationIteration, int maxIntegrationIteration)
    : func(std::move(function)) {
  Statistics::EstimateDistributionDomain(xMin, xMax, *func, domainEstimateIteration, epsilon);
  const double sum = Integration::IntegrateAdaptive(*func, xMin, xMax, minIntegrationIteration,
                                                    maxIntegrationIteration, epsilon, &cdf);
  for (auto& entry : cdf) entry.cdf = std::min(entry.cdf / sum, 1.0);
  // The leaves' table begins at the end of the first leaf. Without a point at the domain's start every
  // draw below that first share (6.5 % for an exponential density, 23 % at a coarse epsilon) came out
  // as RangeMin itself; with it the first leaf interpolates like all the others.
  cdf.insert(cdf.begin(), CdfEntry{xMin, 0.0});
  engine::Log::Info("Distribution N=" + std::to_string(cdf.size()) + " [" + FormatNumber(xMin) + ", " +
                    FormatNumber(xMax) + "] sum=" + FormatNumber(sum));
}

double Distribution::Sample(Rand64& random) const { return InvFunc(random.NextDouble()); }

int Distribution::FindFirstGreaterEqual(const std::vector<CdfEntry>& table, double y) {
  if (table.empty()) return -1;
  int lo = 0;
  int hi = static_cast<int>(table.size()) - 1;
  while (hi - lo >= 2) {
    const int mid = (lo + hi) / 2;
    if (table[mid].cdf > y) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  if (table[lo].cdf > y) return -1;
  if (table[hi].cdf <= y) return hi;
  return lo;
}

double Distribution::InvFunc(const std::vector<CdfEntry>& table, double rangeMin, double rangeMax, double y) {
  const int i = FindFirstGreaterEqual(table, y);
  if (i < 0) return rangeMin;
  if (i == static_cast<int>(table.size()) - 1) return rangeMax;
  const CdfEntry& a = table[i];
  const CdfEntry& b = table[i + 1];
  return a.x + (y - a.cdf) / (b.cdf - a.cdf) * (b.x - a.x);
}

}  // namespace Dovra::Statistics
