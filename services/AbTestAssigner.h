#pragma once
// Draws an install's A/B groups: for each active test, one of its groups uniformly with the
// engine's random generator, stored as "<prefix>_<value>" at the test's slot. The system service
// draws with it once per install (and after a debug reset), then marks the groups assigned and
// saves.

#include "services/AbTestEntry.h"

#include <string>
#include <vector>

namespace Dovra::HyperCasual {

class AbTestAssigner {
 public:
  // Writes the slot of every active entry in `testGroupValues`, growing the list with empty
  // texts as needed; slots without an active test keep their text. An entry without groups is
  // logged and its slot left as it is.
  static void Assign(const AbTestEntries& entries, std::vector<std::string>& testGroupValues);
};

}  // namespace Dovra::HyperCasual
