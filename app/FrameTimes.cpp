/*
 * Add sorts each frame's time into a histogram, and PercentileMs walks it from the fastest bin up.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

void FrameTimes::Add(double ms, double cpuSeconds) {
  if (++seen_ <= kSkippedFrames) {
    firstCpu_ = cpuSeconds;  // the counted frames' processor time starts after the last skipped one
    return;
  }
  lastCpu_ = cpuSeconds;
  // Written this way round so that NaN is dropped along with negative times.
  if (!(ms >= 0)) return;
  ++count_;
  sumMs_ += ms;
  maxMs_ = std::max(maxMs_, ms);
  const auto bin = static_cast<int64_t>(ms / kBinMs);
  ++bins_[static_cast<size_t>(std::min<int64_t>(bin, kBins - 1))];
}

double FrameTimes::PercentileMs(double p) const {
  if (count_ == 0) return 0;
  // Rounded up to whole frames: the median of 5 needs 3.
  const auto wanted = static_cast<int64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_)));
  int64_t below = 0;
  for (int i = 0; i < kBins; ++i) {
    below += bins_[static_cast<size_t>(i)];
    if (below >= std::max<int64_t>(wanted, 1)) return (i + 0.5) * kBinMs;
  }
  return maxMs_;
}
