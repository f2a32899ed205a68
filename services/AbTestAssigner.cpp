#include "services/AbTestAssigner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Dovra::HyperCasual {

void AbTestAssigner::Assign(const AbTestEntries& entries, std::vector<std::string>& testGroupValues) {
  // The active entries are indexed by slot; drawing in slot order keeps an install's draw the same
  // for the same random state.
  for (size_t slot = 0; slot < entries.size(); ++slot) {
    const auto& entry = entries[slot];
    if (!entry) continue;
    if (entry->values.empty()) {
      engine::Log::Error("SystemService.InitializeAbTest(): Entry has no value. index=" + std::to_string(slot) +
                         " prefix=" + entry->prefix);
      continue;
    }
    // Written by slot rather than appended, so that a list that already holds texts (a record
    // drawn by an older build) cannot shift later tests into the wrong slot.
    if (testGroupValues.size() <= slot) testGroupValues.resize(slot + 1);
    int drawn = engine::Random::Range(0, static_cast<int>(entry->values.size()));
    testGroupValues[slot] = entry->prefix + "_" + entry->values[static_cast<size_t>(drawn)];
  }
}

}  // namespace Dovra::HyperCasual
