#pragma once
// One A/B test: its slot, its key (the prefix of its stored group text) and its groups, the first
// of which is the default.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Dovra::HyperCasual {

class AbTestEntry {
 public:
  AbTestEntry(int32_t index, std::string prefix, std::vector<std::string> values)
      : index(index), prefix(std::move(prefix)), values(std::move(values)) {}
  // A test with the groups "on" and "off".
  static AbTestEntry CreateBool(int32_t index, std::string prefix) {
    return AbTestEntry(index, std::move(prefix), {"on", "off"});
  }

  int32_t index;
  std::string prefix;
  std::vector<std::string> values;
};

// The active test of each slot, indexed by slot; a slot without an active test holds null.
using AbTestEntries = std::vector<std::shared_ptr<const AbTestEntry>>;

}  // namespace Dovra::HyperCasual
