/*
 * Chooses which failed runs to keep for replay. From version 1 on, Add first offers a run with a
 * break record to AddWithBreak; a run that is not placed there takes a free slot or competes on
 * BestZ.
 */
#include "ghost/NextGhostList.h"

#include <algorithm>

int NextGhostList::SmallestBestZWithoutBreak() const {
  int found = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->BreakInfo) continue;
    if (found < 0 || entries_[i]->BestZ < entries_[static_cast<size_t>(found)]->BestZ) found = static_cast<int>(i);
  }
  return found;
}

bool NextGhostList::AddWithBreak(const std::shared_ptr<GhostData>& ghost, int obstacleBreakVersion) {
  const auto& b = *ghost->BreakInfo;
  for (auto& e : entries_) {
    if (e->BreakInfo && e->BreakInfo->Id == b.Id && b.Time < e->BreakInfo->Time) {
      e = ghost;
      return true;
    }
  }
  if (entries_.size() < kCapacity) {
    entries_.push_back(ghost);
    return true;
  }
  if (int i = SmallestBestZWithoutBreak(); i >= 0) {
    entries_[static_cast<size_t>(i)] = ghost;
    return true;
  }
  if (obstacleBreakVersion < 2) return false;
  size_t oldest = 0;
  int largest = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The list is full and no entry lacks a break record here, so BreakInfo can be read unchecked.
    int count = entries_[i]->BreakInfo->RecordCount;
    largest = std::max(largest, count);
    if (count < entries_[oldest]->BreakInfo->RecordCount) oldest = i;
  }
  // RecordCount serves as an age stamp: with counts 1, 2 and 3 the entry with 1 goes and the
  // newcomer gets 4.
  ghost->BreakInfo->RecordCount = largest + 1;
  entries_[oldest] = ghost;
  return true;
}

void NextGhostList::Add(std::shared_ptr<GhostData> ghost, int obstacleBreakVersion) {
  if (!ghost) return;
  if (obstacleBreakVersion >= 1 && ghost->BreakInfo && AddWithBreak(ghost, obstacleBreakVersion)) return;
  if (entries_.size() <= 2) {
    entries_.push_back(std::move(ghost));
    return;
  }
  int i = SmallestBestZWithoutBreak();
  // A tie keeps the entry already listed.
  if (i >= 0 && entries_[static_cast<size_t>(i)]->BestZ < ghost->BestZ) entries_[static_cast<size_t>(i)] = std::move(ghost);
}
