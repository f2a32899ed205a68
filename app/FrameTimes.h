#pragma once
// The work time of the frames of a run (updates, physics and drawing; not the wait for the
// target frame rate), for the run report: mean and percentiles, and the processor time of all the
// process's threads per frame (the work itself, which other programs on a busy machine slow down
// far less than they do the wall time). Kept as a histogram of 0.05 ms
// bins up to 2 s, so a long run costs no more memory than a short one; the first frames (start-up,
// the first shader builds) are left out, as they say nothing of the steady cost.

#include <vector>
#include <cstdint>

class FrameTimes {
 public:
  static constexpr int kSkippedFrames = 30;
  static constexpr double kBinMs = 0.05;

  // A frame's work time, and the process's processor seconds so far.
  void Add(double milliseconds, double cpuSeconds);
  int64_t Count() const { return count_; }
  double MeanMs() const { return count_ > 0 ? sumMs_ / static_cast<double>(count_) : 0.0; }
  // The time below which the share `p` (0..1) of the counted frames lie, to the bin.
  double PercentileMs(double p) const;
  double MaxMs() const { return maxMs_; }
  double CpuMsPerFrame() const { return count_ > 0 ? (lastCpu_ - firstCpu_) * 1000.0 / static_cast<double>(count_) : 0.0; }

 private:
  static constexpr int kBins = 40000;
  std::vector<uint32_t> bins_ = std::vector<uint32_t>(kBins, 0);
  int64_t seen_ = 0;
  int64_t count_ = 0;
  double sumMs_ = 0;
  double maxMs_ = 0;
  double firstCpu_ = 0, lastCpu_ = 0;
};
