#pragma once
// Counted bins of observed values, the input of the histogram-based fits.

#include <cstdint>
#include <vector>

namespace Dovra::Statistics {

struct HistogramEntry {
  double binCenter = 0.0;
  std::int32_t count = 0;
};

class Histogram {
 public:
  // Bins with a count below 1 carry no observation and are not kept.
  void Add(double binCenter, std::int32_t count);

  // Entries in the order they were added.
  const std::vector<HistogramEntry>& Entries() const { return entries; }

  // Smallest and largest bin centre; with no entries min is the largest double and max its negative,
  // so any later comparison widens them.
  void CalcMinMax(double& min, double& max) const;
  // Count-weighted mean of the bin centres; NaN for an empty histogram.
  double CalcAverage() const;
  // Count-weighted mean and population variance of the bin centres (NaN when empty).
  void CalcAverageAndVariance(double& average, double& variance) const;
  // The same over ln(binCenter). Throws StatisticsError "binCenter must be positive." when any bin
  // centre is not above 0, before anything is computed.
  void CalcLogAverageAndVariance(double& average, double& variance) const;

 private:
  std::vector<HistogramEntry> entries;
};

}  // namespace Dovra::Statistics
