#pragma once
// The install's attribution as the attribution SDK last reported it (AdjustWrapper::AttributionInfo).

#include "engine/platform/sdk/AttributionSdk.h"

#include <optional>
#include <string>

namespace Dovra::HyperCasual {

struct AttributionInfo {
  std::string AdId;
  std::string Network;
  std::string AdGroup;
  std::string Campaign;
  std::string Creative;
  std::string ClickLabel;
  std::string TrackerName;
  std::string TrackerToken;
  std::string CostType;
  std::optional<double> CostAmount;
  std::string CostCurrency;
  std::string FbInstallReferrer;

  static AttributionInfo FromRecord(const engine::sdk::AttributionRecord& record);
  // "[AttributeionInfo]\n" and one "\t<Field>: <value>\n" line per field; an absent amount is empty.
  std::string ToString() const;
};

}  // namespace Dovra::HyperCasual
