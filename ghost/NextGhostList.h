#pragma once
// The failed runs of the current level that replay as ghosts: at most three, preferring runs that
// broke an obstacle (an earlier break of the same obstacle replaces a later one; among three break
// ghosts the oldest is replaced), otherwise the runs that got furthest along z.

#include "ghost/GhostData.h"

#include <memory>
#include <vector>

class NextGhostList {
 public:
  static constexpr size_t kCapacity = 3;

  void Add(std::shared_ptr<GhostData> ghost, int obstacleBreakVersion);
  void Clear() { entries_.clear(); }
  const std::vector<std::shared_ptr<GhostData>>& Entries() const { return entries_; }

 private:
  bool AddWithBreak(const std::shared_ptr<GhostData>& ghost, int obstacleBreakVersion);
  // The entry without a break record with the smallest BestZ (the first on ties), or -1.
  int SmallestBestZWithoutBreak() const;
  std::vector<std::shared_ptr<GhostData>> entries_;
};
