#pragma once
// A/B values for one test case: every test at its first value, then the given ones forced, with
// no system service behind them.

#include "services/AbTestValueList.h"
#include "services/AbTests.h"

#include <string>
#include <utility>
#include <vector>

namespace jetflight::testing {

inline AbTests MakeAbTests(const std::vector<std::pair<std::string, std::string>>& values) {
  AbTests t;
  t.CreateEntries();
  for (const auto& [k, v] : values) t.SetOverride(k, v);
  t.FetchAssigned(Dovra::HyperCasual::AbTestValueList(nullptr));
  return t;
}

}  // namespace jetflight::testing
