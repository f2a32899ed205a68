/*
 * Copies the SDK's attribution record into the game's own struct and renders it as text.
 * AdjustWrapper::OnAttributionChanged uses both steps in turn, to store the record and to log it.
 */
#include "services/AttributionInfo.h"

#include <fmt/format.h>

namespace Dovra::HyperCasual {

AttributionInfo AttributionInfo::FromRecord(const engine::sdk::AttributionRecord& r) {
  // Values are matched by position, so this order must follow the member order of AttributionInfo.
  // Nearly all are strings, and two swapped ones would still compile.
  return AttributionInfo{r.adid,        r.network,      r.adgroup,    r.campaign,   r.creative,
                         r.clickLabel,  r.trackerName,  r.trackerToken, r.costType, r.costAmount,
                         r.costCurrency, r.fbInstallReferrer};
}

std::string AttributionInfo::ToString() const {
  std::string text = "[AttributeionInfo]\n";
  auto line = [&text](const char* field, const std::string& value) { text += fmt::format("\t{}: {}\n", field, value); };
  line("AdId", AdId);
  line("Network", Network);
  line("AdGroup", AdGroup);
  line("Campaign", Campaign);
  line("Creative", Creative);
  line("ClickLabel", ClickLabel);
  line("TrackerName", TrackerName);
  line("TrackerToken", TrackerToken);
  line("CostType", CostType);
  // Keeps an unreported cost distinct from a cost of zero, which prints as a number.
  line("CostAmount", CostAmount ? fmt::format("{}", *CostAmount) : std::string());
  line("CostCurrency", CostCurrency);
  line("FbInstallReferrer", FbInstallReferrer);
  return text;
}

}  // namespace Dovra::HyperCasual
