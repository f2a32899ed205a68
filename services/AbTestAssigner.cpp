#include "services/AbTestAssigner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Dovra::HyperCasual {

void AbTestAssigner::Assign(const AbTestEntries& entries, std::vector<std::string>& testGroupValues) {
  for (const auto& entry : entries) {
    if (!entry || entry->index < 0) continue;
    if (entry->values.empty()) {
      engine::Log::Error("SystemService.InitializeAbTest(): Entry has no value. index=" +
                         std::to_string(entry->index) + " prefix=" + entry->prefix);
      continue;
    }
    // Written by slot rather than appended, so that a list that already holds texts (a record
    // drawn by an older build) cannot shift later tests into the wrong slot.
    auto slot = static_cast<size_t>(entry->index);
    if (testGroupValues.size() <= slot) testGroupValues.resize(slot + 1);
    int drawn = engine::Random::Range(0, static_cast<int>(entry->values.size()));
    testGroupValues[slot] = entry->prefix + "_" + entry->values[static_cast<size_t>(drawn)];
  }
}

}  // namespace Dovra::HyperCasual
